/*
 * Checks the failure definitions in three ways: that the texts each one names can be found, that
 * the listed ones keep their fixed ids and numbers, and that a warning posted in a document still
 * leads to its definition after reopening. The first goes through the registry of definitions, the
 * second through a table written out by hand, so a new definition is covered by the first at once
 * but by the second only when it gets a row. The third uses a small warning class declared here,
 * whose message names a grid called Q.
 */
#include "app/Settings.h"
#include "database/failures/PostedWarnings.h"
#include "foundation/Resources.h"
#include "module/TrabeonFailures.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

// A minimal persistent warning for the reopening test. It inherits its constructors, and so its
// element and warning type, from BasicWarning and adds only the message.
class MisspeltGridWarning : public BasicWarning {
public:
    static const PersistentClass<MisspeltGridWarning, BasicWarning> kClass;

    using BasicWarning::BasicWarning;

    // Builds the message from a definition, the warning's element and the string to be put into
    // the definition's text. It returns a message in every case and does not look at the document.
    std::optional<FailureMessage> createBasicFailureMessage(ADocument&) const override {
        return FailureMessage(ScheduleViewFailures::NotGridName, getElementId()).setMessageString("Q");
    }
};
// Defined at namespace scope, so that the class is set up before the tests run and a document
// holding such a warning is opened. The name given here is a string of its own and does not follow
// a renaming of the class.
const PersistentClass<MisspeltGridWarning, BasicWarning> MisspeltGridWarning::kClass{"MisspeltGridWarning"};

using Failures = ModelTest;

TEST_F(Failures, EveryDefinitionHasItsTexts) {
    for (const FailureDefinition* definition : FailureDefinition::getAll()) {
        // Names the definition in the output of a failed check, which would otherwise show only
        // the same line for every turn of the loop.
        SCOPED_TRACE(definition->getMessageResource().name);
        EXPECT_TRUE(findString(definition->getMessageResource().name));
        // An extra string is optional: an empty one passes, but one that is named must be found.
        // The test for emptiness comes first, so that no lookup is made for a string that does not
        // exist.
        EXPECT_TRUE(definition->getExtraString().isEmpty() || findString(definition->getExtraString().name));
        const auto& resolution = definition->getOfferedResolution();
        // The same rule for the resolution: without one there is no caption to look up, and the
        // short circuit keeps the empty optional from being dereferenced.
        EXPECT_TRUE(!resolution || findString(resolution->caption.name));
    }
}

// Compares each listed definition with literal values, so that a changed id or number shows up
// here instead of following the code unnoticed. For BeamSystemHasTooManyBeams the row expects
// severity 2, message 6322, no extra string, and a resolution of type 3 with caption 38857. It
// needs no model, hence the plain TEST.
TEST(FailureDefinitions, HaveTheirIdsSeveritiesAndResourceNumbers) {
    struct Row {
        // A pointer to the definition itself, so that the row reads the shared object and makes no
        // copy.
        const FailureDefinition* definition;
        // Unique to its row, unlike the message number, and therefore what tells two definitions
        // apart.
        const char* guid;
        // The numeric value of the severity; the rows use 1, 2 and 3.
        int severity;
        // May be shared: SlantedColumnCannotCutEnd and SlantedColumnCannotCutEndWarn both use
        // 6317, with severities 2 and 1.
        int message;
        int extraString;  ///< 0 for none
        int resolution;   ///< the resolution's type, 0 for none
        // The caption's resource number, 0 in just those rows whose resolution is 0. Several
        // definitions share one, such as 38857.
        int caption;
    };
    // clang-format off
    const Row rows[] = {
        {&AnalyticalModelFailures::AnalyticalBeamSlabWarning, "2A7A74A0-F0B0-44DC-A5DF-7DE0663BF340", 1, 6277, 0, 0, 0},
        {&AnalyticalModelFailures::AnalyticalDiscrepancyWarning, "4ABEFFE1-AD36-4221-826C-4F149EA75D76", 1, 6284, 8337, 0, 0},
        {&AnalyticalModelFailures::AnalyticalGapWarning, "414F1542-B710-48AA-9ACD-230DC73CB438", 1, 6276, 0, 0, 0},
        {&AnalyticalModelFailures::AnalyticalMemberInstability, "6A04CC8C-0A5E-4463-B0D1-F387EF243AB9", 1, 6253, 0, 0, 0},
        {&AnalyticalModelFailures::AnalyticalModelInstability, "C19049A1-1D09-4118-911B-52BC2D8A3E21", 1, 47094, 0, 0, 0},
        {&AnalyticalModelFailures::AnalyticalPhysicalCheckDone, "B8E8D734-F0E8-425C-B425-B751A948F5A9", 1, 6251, 0, 0, 0},
        {&AnalyticalModelFailures::AnalyticalSupportCycleWarning, "C1E3C926-7870-41E7-9BBD-DAA83108C9AA", 1, 6239, 0, 0, 0},
        {&AnalyticalModelFailures::StructuralElementMayNotBeSupported, "AA45C7F7-CED2-44B2-9265-B90D3D7F277A", 1, 6290, 0, 0, 0},
        {&AnalyticalModelFailures::CannotMakeAnalyticalGeometry, "D3A97EBB-B2E4-4728-B5F3-10C008CAC0AB", 2, 42774, 0, 0, 0},
        {&AnalyticalModelFailures::SupportCheckDone, "2E48FCD8-94A8-4253-BF64-A90491144A20", 1, 6256, 0, 0, 0},
        {&BeamSystemFailures::BeamSystemTagBadView, "F3557ED1-493B-4717-B233-E518BA567DD8", 2, 6263, 0, 0, 0},
        {&BeamSystemFailures::BeamSystemEdgeBeamTooWide, "C749901C-95F6-4C09-9E1C-BD3F4BE6085E", 1, 6299, 0, 0, 0},
        {&BeamSystemFailures::BeamSystemHasTooManyBeams, "BFEB194B-44E6-48E8-80D1-D6778EA163D7", 2, 6322, 0, 3, 38857},
        {&CopyMonitorFailures::AlreadyCopiedAndStopWatch, "70E292B3-162A-4749-8A73-B86CA448D2C8", 1, 6242, 0, 0, 0},
        {&CopyMonitorFailures::AlreadyWatched, "B89030E7-A63A-46E0-B0A1-3C59D032CE7D", 1, 6237, 0, 0, 0},
        {&EditingFailures::HiddenBeamsEditingWarning, "32D59BF5-C3B7-4784-9F9D-CF174384B665", 1, 6236, 0, 0, 0},
        {&GeneralFailures::CannotSetParameter, "783E5A08-0D0A-4B8B-BA83-41E4FEA21CCA", 2, 53525, 0, 0, 0},
        {&JoinElementsFailures::FootingWillMoveToBottom, "0245AE89-2083-49C6-B358-AAD1F9F70602", 1, 6255, 0, 0, 0},
        {&JoinElementsFailures::StructGroupMemberWillDetachFromGrid, "89548851-AB64-494B-9998-A9FBFBBACED2", 1, 6287, 0, 0, 0},
        {&StructuralLoadFailures::CannotMirrorBoundaryCondition, "ACF99F86-FBB2-407C-9325-C93ABF26E04F", 2, 6243, 0, 0, 0},
        {&StructuralLoadFailures::CannotMoveBoundaryCondition, "2A8D4B0A-E021-4CAD-829B-1EDE3B48E5FF", 1, 6288, 0, 0, 0},
        {&StructuralLoadFailures::CannotPlaceBoundaryConditions, "928CEF99-F418-46D0-B2E7-9BE9E848EDDC", 2, 6244, 0, 3, 6260},
        {&StructuralLoadFailures::HostChangeDisallowsLoadOrBoundaryConditions, "48DFA77F-B5D1-44A6-86E7-B41A4568DAEF", 2, 6275, 0, 3, 6257},
        {&ScheduleViewFailures::ColumnsExceedSegment, "89BA6658-633F-48DD-B4CD-611AF961EB2D", 1, 6241, 0, 0, 0},
        {&ScheduleViewFailures::NotGridName, "3FA487A1-7BB9-417D-91F3-51CA48BA0842", 1, 6283, 10293, 0, 0},
        {&ScheduleViewFailures::SegmentsStartIsGreaterThanSegmentsEnd, "DC20DABA-E2FE-47FA-904E-54EB5B28CAFE", 2, 6268, 0, 0, 0},
        {&SketchFailures::SketchedShapeNotAvailable, "281AE651-067F-47FD-A405-CE4F6D0B7744", 3, 6494, 0, 8, 6726},
        {&SlantedColumnFailures::SlantedColumnCannotCutEnd, "D3032B98-15D3-43FB-8AD1-203BCA38ED2A", 2, 6317, 0, 3, 38857},
        {&SlantedColumnFailures::SlantedColumnCannotCutEndWarn, "E30111C4-1B30-4F03-8A9A-D198C99B2A80", 1, 6317, 0, 0, 0},
        {&SpanDirectionSymbolFailures::NonPlanView, "3892C84A-64E6-4501-87FC-0DC9C4B9CB03", 2, 6248, 0, 0, 0},
        {&TrussFailures::TrussBadTransformation, "81BE3DB3-6826-484A-96E5-1219AFE8AD9A", 2, 6247, 0, 3, 6258},
        {&TrussFailures::TrussInvalidSymbolGeom, "9F3A892A-9E0A-46DF-A130-B566810AFC04", 2, 6285, 0, 3, 6258},
        {&TrussFailures::TrussUserDefinedMemberNotJoined, "22C66B63-AD93-45F1-B5A9-9A275D0543C3", 2, 6279, 0, 3, 38857},
        {&TrussFailures::TrussChordUntransformable, "98A80CE5-27CC-4BE0-BE42-949C6E05A94C", 1, 6274, 0, 0, 0},
        {&TrussFailures::TrussDuplicateEngineeringType, "52F6B731-EED2-4020-8829-945D9CF7089D", 1, 6252, 0, 0, 0},
        {&TrussFailures::TrussNotJoinedWebs, "4671643A-FE78-4633-AE91-085B82FA6D44", 1, 6273, 0, 0, 0},
        {&StructuralConnectionFailures::StructuralConnectionNotEnoughRefs, "97C40F05-2972-4851-9A1E-E05EA51B344B", 2, 6442, 0, 3, 38857},
        {&StructuralConnectionFailures::StructuralConnectionNoSingleRef, "8BB58AA7-C80D-4654-82B7-1C7E3F3D10EF", 2, 6449, 0, 3, 38857},
        {&StructuralConnectionFailures::StructuralConnectionSetOfRefsChanged, "BB6FA0E0-4CE7-4645-8992-980A12D5C070", 1, 6467, 0, 0, 0},
        {&StructuralConnectionFailures::StructuralConnectionCannotGenerate, "FB4C8B1C-7ADD-4B38-B6A2-B2CDF864415F", 3, 6445, 0, 0, 0},
        {&StructuralConnectionFailures::StructuralConnectionTooFarRefs, "ADD62907-BC9E-4080-8492-97C6E9BF2718", 2, 6446, 0, 7, 6447},
        {&StructuralConnectionFailures::StructuralConnectionTooFarNotEnoughRefs, "96F49189-5EF8-4129-B1D7-E353C83FF287", 2, 6446, 0, 3, 38857},
        {&StructuralConnectionFailures::StructuralConnectionCannotReplaceRefs, "650A47F9-F223-4EF3-9EF6-535A94BBB00A", 2, 6448, 0, 3, 38857},
        {&StructuralConnectionFailures::StructuralConnectionWrongType, "4FE9C4F3-A150-4F28-9AE7-6AD139698682", 2, 6460, 0, 6, 6461},
        {&StructuralConnectionFailures::StructuralConnectionTypeChangedToGeneric, "7CAA5DF4-DBF8-4DEA-BFC5-CAA7CC484A17", 1, 6465, 0, 0, 0},
        {&StructuralConnectionFailures::StructuralConnectionTypeInfoNotAvailable, "BA05BC0E-1549-4F33-B1AC-E4932235C63B", 1, 6468, 0, 0, 0},
        {&StructuralCustomConnectionFailures::StructuralCustomConnectionWrongType, "92D427F6-E741-447C-9BCB-BFE97FBE94E4", 1, 6478, 0, 0, 0},
        {&StructuralCustomConnectionFailures::SimpleConnectionTooFarRefs, "CF075080-7449-4483-963A-BBCD21C351C2", 1, 6479, 0, 0, 0},
        {&StructuralConnectionFailures::StructuralConnectionForbiddenElementInGroup, "2EC82163-D984-4449-851A-3BC001D2B8F6", 2, 6459, 0, 7, 6462},
        {&StructuralCustomConnectionFailures::StructuralCustomConnectionEmpty, "948103E7-29CA-492B-8E2A-0247E6924CCF", 1, 6483, 0, 0, 0},
        {&StructuralCustomConnectionFailures::StructuralCannotCreateCustomConnection, "D93A1C01-684E-41EF-87DF-CB38DB9DA43F", 1, 6484, 0, 0, 0},
        {&StructuralCustomConnectionFailures::StructuralCustomConnectionComponentsRelationship, "6E2AF0EA-19FA-4524-93B5-6001182B82FA", 1, 6488, 0, 0, 0},
        {&StructuralConnectionFailures::StructuralSectionHasIncompleteDefinition, "2EED32A6-D3B6-45D7-ABFE-052F80E6ADE9", 1, 6480, 0, 0, 0},
        {&SteelElementFailures::SteelElementTaskNotFinished, "44B87B1B-BDAA-48B9-85F0-9D3FFD006043", 2, 6487, 0, 0, 0},
        {&SteelElementFailures::SteelElementPropagationTaskNotFinished, "2118EE19-46D0-412B-988D-3773F3D77EC6", 2, 6491, 0, 0, 0},
        {&SteelElementFailures::SteelElementPreviewTaskNotFinished, "2DB2FE14-2ABD-4155-B4F9-A43F39FA4B04", 2, 6492, 0, 0, 0},
        {&SteelElementFailures::SteelElementModifyParametersTaskNotFinished, "DCA89433-AB45-4919-B25E-A8DB7BDE3FC6", 2, 6493, 0, 0, 0},
        {&SteelElementFailures::SteelElementModifyRangesTaskNotFinished, "F7A21CAE-7295-4922-B2F0-1FF4389BECEE", 2, 6496, 0, 0, 0},
        {&SketchFailures::ManyCCWLoops, "54EC73F3-6077-43E2-ACE4-14BAD96F85D2", 3, 12199, 0, 8, 6726},
        {&SketchFailures::ManyCCWLoopsError, "8DF7E04C-5912-4977-B2B8-EF04CBAD8104", 2, 12199, 0, 3, 38857},
    };
    // clang-format on
    for (const Row& row : rows) {
        const FailureDefinition& definition = *row.definition;
        SCOPED_TRACE(definition.getMessageResource().name);
        EXPECT_EQ(definition.getId(), GUIDvalue(row.guid));
        // The cast ties the table to the enumerators' values, so renumbering them fails here even
        // if every definition still names the same severity.
        EXPECT_EQ(static_cast<int>(definition.getSeverity()), row.severity);
        EXPECT_EQ(definition.getMessageResource().number, row.message);
        EXPECT_EQ(definition.getExtraString().number, row.extraString);
        const std::optional<OfferedResolution>& resolution = definition.getOfferedResolution();
        // An absent resolution is turned into 0 to match the table. AnalyticalGapWarning has none
        // and gives 0 here and 0 for the caption, while TrussBadTransformation gives 3 and 6258.
        EXPECT_EQ(resolution ? static_cast<int>(resolution->type) : 0, row.resolution);
        EXPECT_EQ(resolution ? resolution->caption.number : 0, row.caption);
    }
    // Misspelt, as files and other modules know it.
    EXPECT_EQ(EditingFailures::HiddenBeamsEditingWarning.getMessageResource().name,
              "String_Structural_WaringOfHiddenBeamsEditing");
}

TEST_F(Failures, APostedWarningFindsItsDefinitionAfterOpening) {
    // Any element that lasts through the reopening would do as the subject; the settings element
    // spares the test from building one.
    const ElementId subject = structuralSettings(project).getId();
    // The warning object is a temporary and is gone after this statement, so what is found later
    // can come only from what was posted in the document.
    project.edit("Warn", [&] { MisspeltGridWarning(subject, WarningType::none).updateWarning(doc(), true); });
    reopen();
    // Asked of doc() again after reopening, so that the messages come from the opened document.
    const Arr<FailureMessage> messages = PostedWarnings::of(doc()).getMessages();
    // Must stop the test on a mismatch, because the next lines index the first message.
    ASSERT_EQ(messages.size(), 1u);
    // The id that the table above lists for NotGridName, the definition used by the warning class.
    EXPECT_EQ(messages[0].getFailureDefinitionId(), GUIDvalue("3FA487A1-7BB9-417D-91F3-51CA48BA0842"));
    // The Q comes from the warning and the sentence around it from the definition's text, so this
    // also shows that the string survived the reopening.
    EXPECT_EQ(messages[0].getText(), "No grid has the name \"Q\".");
}

}  // namespace
}  // namespace trabeon
