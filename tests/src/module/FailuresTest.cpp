#include "app/Settings.h"
#include "database/failures/PostedWarnings.h"
#include "foundation/Resources.h"
#include "module/TrabeonFailures.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

class MisspeltGridWarning : public BasicWarning {
public:
    static const PersistentClass<MisspeltGridWarning, BasicWarning> kClass;

    using BasicWarning::BasicWarning;

    std::optional<FailureMessage> createBasicFailureMessage(ADocument&) const override {
        return FailureMessage(ScheduleViewFailures::NotGridName, getElementId()).setMessageString("Q");
    }
};
const PersistentClass<MisspeltGridWarning, BasicWarning> MisspeltGridWarning::kClass{"MisspeltGridWarning"};

using Failures = ModelTest;

TEST_F(Failures, EveryDefinitionHasItsTexts) {
    for (const FailureDefinition* definition : FailureDefinition::getAll()) {
        SCOPED_TRACE(definition->getMessageResource());
        EXPECT_TRUE(findString(definition->getMessageResource()));
        EXPECT_TRUE(definition->getExtraString().empty() || findString(definition->getExtraString()));
        const auto& resolution = definition->getOfferedResolution();
        EXPECT_TRUE(!resolution || findString(resolution->caption));
    }
}

TEST_F(Failures, APostedWarningFindsItsDefinitionAfterOpening) {
    const ElementId subject = structuralSettings(project).getId();
    project.edit("Warn", [&] { MisspeltGridWarning(subject, WarningType::none).updateWarning(doc(), true); });
    reopen();
    const Arr<FailureMessage> messages = PostedWarnings::of(doc()).getMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getFailureDefinitionId(), GUIDvalue("3FA487A1-7BB9-417D-91F3-51CA48BA0842"));
    EXPECT_EQ(messages[0].getText(), "No grid has the name \"Q\".");
}

}  // namespace
}  // namespace trabeon
