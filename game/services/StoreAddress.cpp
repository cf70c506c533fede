/*
 * Chooses the prefix by IsEditor and appends the identifier unchanged, so a prefix must include
 * any separator.
 */
#include "game/services/StoreAddress.h"

#include "engine/platform/Application.h"

std::string StorePageAddress(const std::string& webPrefix, const std::string& appPrefix,
                             const std::string& packageId) {
    return (ink::Application::IsEditor() ? webPrefix : appPrefix) + packageId;
}
