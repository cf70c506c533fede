#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Text;
class TypeRegistry;
}  // namespace ink

// Lists the loaded location's goals once the location scene has arrived.
class SurvivalObjectivesList : public ink::Component {
public:
    void Init();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    ink::Handle<ink::Text> _objectivesText;
};
