/*
 * Runs editing commands, saving, opening and drawing against one small project that holds a level,
 * a framing type and a beam. The undo test compares a snapshot taken before an edit with the
 * document after the undo, while the refusal tests look for a particular exception type. The
 * fixture's three elements are made afresh for each test, so a test can delete or move them
 * freely.
 */
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Views.h"
#include "database/files/FileSystem.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

// The members are initialised in the order of their declaration, so the type exists before the
// beam that is placed with it.
class ProjectTest : public ModelTest {
protected:
    ElementId level = addLevel(project, "Ground", 0);
    ElementId type = addRectangularType(project, MemberKind::Framing, 1, 1);
    ElementId beam = placeBeam(project, type, {50, 50, 0}, {70, 50, 0});
};

TEST_F(ProjectTest, ANewDocumentHasNothingToUndo) {
    continueWith(app.newFamilyDocument());
    continueWith(app.newProject(UnitSystem::Metric));
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { project.undo(); }));
}

TEST_F(ProjectTest, CommandsInsideAnEditAreOneUndoStepAndARefusedOneLeavesTheOthers) {
    const DocumentSnapshot before(doc());
    const ElementId copy = project.edit("Two moves", [&] {
        project.move(beam, {0, 5, 0});
        // The start and end of this beam coincide. Its exception is caught inside the edit, so the
        // edit goes on to the copy.
        EXPECT_THROW(placeBeam(project, type, {1, 1, 0}, {1, 1, 0}), ArgumentException);
        return project.copy(beam, {0, 5, 0});
    });
    // The copy is taken from the beam after its move: y is 50 + 5 + 5 = 60.
    EXPECT_NEAR(project.get(copy).getBoundingBox().center().y, 60, 1e-9);

    // One undo has to take back both the move and the copy; were they two steps, the move would
    // remain and the snapshot would not match.
    project.undo();
    EXPECT_TRUE(before.matches(doc()));
}

TEST_F(ProjectTest, BadInputIsRefusedAndChangesNothing) {
    // This id was once valid, unlike 987654 below, so a deleted element and an id out of the blue
    // are both tried.
    const ElementId deleted = project.copy(beam, {0, 5, 0});
    project.remove(deleted);
    const double nan = std::numeric_limits<double>::quiet_NaN();

    const std::function<void()> commands[] = {
        [&] { project.move(deleted, {1, 0, 0}); }, [&] { project.copy(ElementId(987654), {1, 0, 0}); },
        [&] { project.remove({beam, deleted}); },  [&] { project.changeType(beam, level); },
        [&] { project.move(beam, {nan, 0, 0}); },  [&] { project.copy(beam, {nan, 0, 0}); },
        [&] { project.rotate({beam}, {}, nan); },  [&] { project.mirror({beam}, {}, {0, 0, 0}); },
    };
    for (const auto& command : commands) {
        // The command is a reference into the array, so the difference of the addresses is its
        // index.
        EXPECT_TRUE(refuses<ArgumentException>(command)) << "command " << &command - commands;
    }
}

TEST_F(ProjectTest, AFileThatCannotBeWrittenOrReadGivesAnError) {
    // The process id keeps test runs at the same time from sharing a file.
    const std::filesystem::path file = testing::TempDir() + "ProjectTest" + std::to_string(getpid()) + ".brelm";
    EXPECT_THROW(app.open(file), FileException);

    project.save(file);
    // A path below a regular file cannot be created. The file saved before must still open
    // afterwards.
    EXPECT_THROW(project.save(file / "inside a file"), FileException);
    EXPECT_TRUE(app.open(file).contains(beam));

    // The file is still there but cut off, which must give another exception than the missing file
    // did.
    replaceFile(file, readFile(file).substr(0, 1000));
    EXPECT_THROW(app.open(file), CorruptDataException);
    remove(file);
}

TEST_F(ProjectTest, TheGeometryOfATypeIsDrawnOnlyWhereAnInstanceStands) {
    const ElementId view = add3dView(project);
    // The two drawings are compared as whole texts, so the unused type may not add even an empty
    // entry.
    const AString drawn = drawSvg(project, view);
    addRectangularType(project, MemberKind::Column, 2, 2);
    EXPECT_EQ(drawSvg(project, view), drawn);
}

}  // namespace
}  // namespace trabeon
