// A seeded stream of user commands on one project: placing, editing and deleting members of every kind, datums,
// floors, walls, beam systems, trusses, connections, views, schedules and family documents, with undo, redo, copy,
// save and open, sharing through a central model, and commands that must be refused. The same seed gives the same
// commands.
#pragma once

#include <functional>
#include <optional>
#include <random>

#include "app/Application.h"
#include "database/regeneration/engine/DependencyIndex.h"
#include "essentials/steel/SubelementId.h"
#include "geometry/curves/GCurve.h"
#include "graphics/Pick.h"
#include "support/DocumentSnapshot.h"

namespace trabeon {

class RandomEditor {
public:
    enum class Outcome { committed, refused };

    /// What the editor asks of whoever holds the project.
    struct Holder {
        /// Goes on with another project in place of this one.
        std::function<void(Project)> replace;
        /// Runs commands that forget the undo history: undoing and redoing all must reach what stood before them, and
        /// then start from what they leave.
        std::function<void(const std::function<void()>&)> forgetHistory;
    };
    RandomEditor(const Application& app, Project& project, std::uint64_t seed, Holder holder);
    /// Gives back the program's choices that the commands changed, removes the servers that it registered and the
    /// central model.
    ~RandomEditor();

    /// Gives the types and levels that the other commands use.
    void prepare();
    /// Gives one command. A command that must be refused and is not adds a failure.
    Outcome step();

    /// Each command given so far, as a line.
    const Arr<AString>& commands() const { return m_commands; }
    /// A failure that the last step found; empty when there is none.
    const AString& fault() const { return m_fault; }
    /// Whether the running step's injected fault has taken effect by now, which the host reports as a warning: what the
    /// step does before it is its normal path. False once the step is over.
    bool injectedFault() const;
    /// The copy of the central model that another user works in, once there is one.
    const Project* otherUser() const { return m_otherUser.get(); }

private:
    /// Thrown by a command that answers that it did nothing; it counts as refused.
    struct Declined {};

    struct Command {
        const char* name;
        int weight;
        std::function<void(RandomEditor&)> run;
        /// Bad input, which must be refused and leave the document as it was.
        bool invalid = false;
    };
    static const Arr<Command>& commandTable();
    static Arr<Command> reweighed(Arr<Command> commands);

    /// The model stays within this square, on a coarse lattice, so that members meet, cross grids and join often.
    static constexpr double kSpan = 48;
    static constexpr double kLattice = 8;

    // Choices
    double coordinate();
    XYZ pointAt(double z);
    struct MirrorPlane {
        XYZ point;
        XYZ normal;
        const char* name;
    };
    MirrorPlane mirrorPlane();
    /// Sides of a rectangle of one or two lattice steps each way, at a random corner at height `z`.
    struct Rectangle {
        XYZ corner;
        XYZ size;
        OwnerArr<GCurve> sides;
        Arr<const GCurve*> profile;
    };
    Rectangle rectangleAt(double z);
    double levelElevation();
    ElementId someLevel();
    ElementId anyOf(const Arr<ElementId>& ids);
    ElementId someOfCategory(ElementId categoryId);
    ElementId someMember();
    /// A beam or brace, not a type.
    ElementId someFraming();
    ElementId someElement();
    ElementId someConnection();
    /// Mostly a connection whose object the fabrication model keeps, detailed for the purpose if there is none.
    ElementId someFabricatedConnection();
    /// A part of a connection or a member, if any has parts.
    std::optional<Pick> somePart();
    /// The parts of members that are holes in the fabrication model.
    Arr<SubelementId> holes();
    /// The steel services whose servers the add-in of the run registers.
    enum class SteelDialog { hole, ranges, parameters };
    /// Registers the add-in's server for the dialog afresh, as the next command finds it: mostly one that does its
    /// work, now and then one that refuses, one that fails once it has worked, or none. Answers what it registered.
    AString serveSteelDialog(SteelDialog dialog);
    /// Runs the dialog's command; one that answers that no server carried it out throws `Declined`. The server must
    /// have been handed the object of `handed`.
    void runSteelDialog(const AString& line, const GUIDvalue& handed, const std::function<bool()>& command);
    /// A plan, made if there is none, which is then the active view.
    ElementId activePlan();
    bool chance(double probability);
    int number(int first, int last);

    /// Leaves an edit mode after a command in it has failed. Leaving may fail too, which keeps the mode on as it was;
    /// it is then tried once more, as a user would.
    void leaveMode(const std::function<bool()>& inMode, const std::function<void()>& leave);
    /// Undoes, and now and then redoes, what was done in the mode so far: it takes back the mode's edits, never its
    /// start, and the mode stays on.
    void undoInsideMode(const std::function<bool()>& inMode);
    /// Runs commands that forget the undo history, after whoever holds the project has checked it.
    void forgetHistory(const std::function<void()>& forgetting);
    /// Goes on with another project, once whoever holds the project has checked this one.
    void replaceProject(Project next);
    /// The document, and the dependency record that regeneration keeps of it.
    struct Kept {
        DocumentSnapshot document;
        DependencyIndex::Contents dependencies;
    };
    /// A refused command must have left the document as it was before, when that was kept.
    Outcome refused(const std::optional<Kept>& before);

    void log(const AString& line) { m_commands.push_back(line); }

    // The commands
    void addLevelCommand();
    void addGridCommand();
    void addArcGridCommand();
    void moveGridCommand();
    void setGridEndCommand();
    void placeColumnCommand();
    void placeSlantedColumnCommand();
    void placeBeamCommand();
    void placeArcBeamCommand();
    void placeBraceCommand();
    void placeFootingCommand();
    void moveEndCommand();
    void setEndExtendedCommand();
    void setJoinAllowedCommand();
    void splitCommand();
    void placeWallCommand();
    void placeFloorCommand();
    void placeBeamSystemCommand();
    void placeTrussCommand();
    void placeConnectionCommand();
    void addScheduleCommand();
    void addPlanCommand();
    void tagCommand();
    void analyticalCommand();
    void checkSupportsCommand();
    void moveCommand();
    void rotateCommand();
    void mirrorCommand();
    void copyCommand();
    void pasteCommand();
    void removeCommand();
    void changeTypeCommand();
    void setParameterCommand();
    void undoCommand();
    void redoCommand();
    void saveCommand();
    void openCommand();
    void cutWithPlaneCommand();
    void setPinnedCommand();
    void attachColumnCommand();
    void trimOrExtendCommand();
    void trussEditCommand();
    void wallEditCommand();
    void beamSystemEditCommand();
    void spanSymbolCommand();
    void sheetCommand();
    void scheduleSettingsCommand();
    void roofCommand();
    void slopeFloorCommand();
    void renameCommand();
    void phaseCommand();
    void designOptionCommand();
    void groupCommand();
    void annotateCommand();
    void endConnectionCommand();
    void sectionCommand();
    void freeNodeCommand();
    void copyFromLinkCommand();
    void columnEndCommand();
    void connectivityEditCommand();
    void groupEditCommand();
    void copyMonitorCommand();
    void editSketchCommand();
    void selectionCommand();
    void snapCommand();
    void viewCommand();
    void settingsCommand();
    void debugSwitchCommand();
    void connectionMembersCommand();
    void customConnectionCommand();
    void steelPartCommand();
    void steelObjectCommand();
    void openingCommand();
    void trussAttachCommand();
    void beamEndCommand();
    void datumEditCommand();
    void analyticalEditCommand();
    void annotationEditCommand();
    void floorEditCommand();
    void scheduleCommand();
    void standardsCommand();
    void housekeepingCommand();
    void connectionTypesCommand();
    void parametersCommand();
    void nestedLinkCommand();
    void attachToGridsCommand();
    void beamSystemOnPlaneCommand();
    void wallDetailCommand();
    void analyticalDetailCommand();
    void projectDetailCommand();
    void endConnectionSymbolCommand();
    void createSimilarCommand();
    void symbolCommand();
    void arcLengthCommand();
    void tagColumnsCommand();
    void clearHistoryCommand();
    void shareCommand();
    void familyDocumentCommand();
    void defineHoleCommand();
    void connectionRangesCommand();
    void connectionParametersCommand();
    void familyProfileCommand();
    // Bad input
    void moveMissingCommand();
    void zeroLengthBeamCommand();
    void nanColumnCommand();
    void wrongTypeCommand();
    void splitAtEndCommand();
    void removeMissingCommand();
    void finishWithoutModeCommand();
    void cropToALineCommand();
    void deleteWholeElementAsPartCommand();
    void openOutlineObjectCommand();
    void attachChordToAWallCommand();
    void symbolInNoViewCommand();
    void clearHistoryInACommandCommand();
    void shareWronglyCommand();
    void defineNoHoleCommand();
    void connectionRangesWithoutWindowCommand();
    void parametersOfDeletedConnectionCommand();
    void profileOfNoParameterCommand();
    void beamSystemAlongNoSideCommand();
    void gridOfNoHeightCommand();

    const Application& m_app;
    Project& m_project;
    std::mt19937_64 m_random;
    /// Chooses what to compare, apart from the commands, so that comparing more or less leaves them as they are.
    std::mt19937_64 m_sampling;
    static constexpr double kRefusalsCompared = 0.2;
    /// Of the commands that are compared, those in which a regeneration step, a posted callback or an event observer
    /// throws, or an allocation fails, and the places of each at which it may.
    static constexpr double kFaultsInjected = 0.5;
    static constexpr std::size_t kPlacesToFailAt = 20;
    static constexpr double kAllocationsToFailAtLog2 = 17;
    /// Of the commands, those in which an error that offers a resolution is resolved.
    static constexpr double kResolutionsTaken = 0.2;
    bool m_injected = false;
    /// An allocation of the running step is set to fail, and may have failed already.
    bool m_failingAnAllocation = false;
    Holder m_holder;
    Arr<AString> m_commands;
    AString m_fault;
    int m_serial = 0;

    struct Types {
        ElementId column;
        ElementId beam;
        ElementId heavyBeam;
        ElementId footing;
        ElementId wall;
        ElementId wallFoundation;
        ElementId floor;
        ElementId truss;
        ElementId roof;
        ElementId inPlace;
        ElementId cutter;
        ElementId symbol;
    } m_types;
    /// Whether placing a column tagged it, when the editor began.
    bool m_tagsColumnsBefore;
    /// The switches that the commands turn on and off, and whether each was on when the editor began.
    Arr<std::pair<AString, bool>> m_switchesBefore;
    /// Where the project is shared once it is, and another user's local copy of it.
    std::filesystem::path m_central;
    Owner<Project> m_otherUser;
    /// The architect's model, which the project links to and copies grids from.
    Owner<Project> m_architect;
    ElementId m_architectColumnType;
    /// What the servers of the steel dialogs were handed, and the window beside which the dialogs open.
    Arr<GUIDvalue> m_handed;
    int m_window = 0;
    /// The connections that the commands chose, so that some deleted since can be named.
    IdSet m_connectionsSeen;
};

}  // namespace trabeon
