#include "engine/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <alsa/asoundlib.h>
#endif

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace ink {

namespace {

#ifndef __EMSCRIPTEN__
// ALSA reports every step of looking for a sound card straight to the console; on a machine
// without one that is a screenful before the game's own single warning. While the device opens
// its lines go to the log; later ones come from OpenAL's mixing thread, which must not log, and
// OpenAL itself copes with a device that goes away.
void AlsaQuiet(const char*, int, const char*, int, const char*, ...) {}

void AlsaToLog(const char* file, int line, const char* function, int error, const char* format,
               ...) {
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    Log::Debug("ALSA ", file, ":", line, " (", function, "): ", message,
               error ? std::string(": ") + snd_strerror(error) : std::string());
}
#endif

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open() {
    // OpenAL reads its log level when first used; a player who set one keeps theirs.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifdef __EMSCRIPTEN__
    // Web Audio: the page resumes its audio context on the player's first tap.
    ALCdevice* device = alcOpenDevice(nullptr);
#else
    snd_lib_error_set_handler(&AlsaToLog);
    ALCdevice* device = alcOpenDevice(nullptr);
    snd_lib_error_set_handler(&AlsaQuiet);
#endif
    if (!device) {
        Log::Warning("No sound device could be opened; playing without sound.");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        Log::Warning("The sound device could not be set up; playing without sound.");
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenAlDevice> out(new OpenAlDevice());
    out->_device = device;
    out->_context = context;
    out->_sources.resize(SOURCES);
    alGenSources(ALsizei(SOURCES), out->_sources.data());
    if (alGetError() != AL_NO_ERROR) {
        // A device with fewer channels still plays; keep the ones it gave.
        out->_sources.clear();
        for (size_t i = 0; i < SOURCES; ++i) {
            ALuint source = 0;
            alGenSources(1, &source);
            if (alGetError() != AL_NO_ERROR) {
                break;
            }
            out->_sources.push_back(source);
        }
    }
    out->_busy.assign(out->_sources.size(), false);
    for (ALuint source : out->_sources) {
        // Sounds are not placed in the world: every source plays at the listener.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    return out;
}

OpenAlDevice::~OpenAlDevice() {
    for (ALuint source : _sources) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    alDeleteSources(ALsizei(_sources.size()), _sources.data());
    for (auto& [clip, entry] : _buffers) {
        alDeleteBuffers(1, &entry.buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
}

unsigned OpenAlDevice::Buffer(const AudioClipRef& clip) {
    auto it = _buffers.find(clip.get());
    if (it != _buffers.end()) {
        return it->second.buffer;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& samples = clip->Samples();
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), ALsizei(samples.size() * 2),
                 AudioClip::SAMPLE_RATE);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("The sound \"", clip->Name(), "\" could not be given to the sound device.");
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    _buffers.emplace(clip.get(), ClipBuffer{clip, buffer});
    return buffer;
}

bool OpenAlDevice::Start(size_t source, const AudioClipRef& clip, float offset) {
    const ALuint buffer = Buffer(clip);
    if (!buffer || clip->Samples().empty()) {
        _busy[source] = false;
        return false;
    }
    const ALuint s = _sources[source];
    alSourcei(s, AL_BUFFER, ALint(buffer));
    if (offset > 0.0f) {
        alSourcef(s, AL_SEC_OFFSET, offset);
    }
    alSourcePlay(s);
    return true;
}

AudioDevice::VoiceId OpenAlDevice::Play(const AudioClipRef& clip, bool loop, float gain) {
    for (size_t i = 0; i < _sources.size(); ++i) {
        if (!_busy[i]) {
            const ALuint source = _sources[i];
            alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
            alSourcef(source, AL_GAIN, gain);
            _busy[i] = true;
            if (clip->Ready()) {
                return Start(i, clip, 0.0f) ? VoiceId(i + 1) : 0;
            }
            clip->Prepare();
            _waiting.push_back({i, clip, Clock::now(), loop});
            return VoiceId(i + 1);
        }
    }
    return 0;  // every channel is busy: this one stays silent
}

void OpenAlDevice::Prepare(const AudioClipRef& clip) {
    clip->Prepare();
}

void OpenAlDevice::Update() {
#ifdef __EMSCRIPTEN__
    // No worker threads in the browser: the samples of one waiting sound are made each frame.
    for (const Waiting& w : _waiting) {
        if (!w.clip->Ready()) {
            w.clip->Samples();
            break;
        }
    }
#endif
    std::erase_if(_waiting, [&](const Waiting& w) {
        if (!w.clip->Ready()) {
            return false;
        }
        const float late = std::chrono::duration<float>(Clock::now() - w.asked).count();
        const float length = w.clip->Length();
        if (!w.loop && late >= length) {
            _busy[w.source] = false;  // it would have ended by now
        } else {
            Start(w.source, w.clip, length > 0.0f ? std::fmod(late, length) : 0.0f);
        }
        return true;
    });
}

void OpenAlDevice::SetGain(VoiceId voice, float gain) {
    if (voice > 0 && voice <= _sources.size()) {
        alSourcef(_sources[voice - 1], AL_GAIN, gain);
    }
}

void OpenAlDevice::Stop(VoiceId voice) {
    if (voice > 0 && voice <= _sources.size()) {
        std::erase_if(_waiting, [&](const Waiting& w) { return w.source == voice - 1; });
        const ALuint source = _sources[voice - 1];
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        _busy[voice - 1] = false;
    }
}

void OpenAlDevice::SetMasterGain(float gain) {
    alListenerf(AL_GAIN, gain);
}

}  // namespace ink
