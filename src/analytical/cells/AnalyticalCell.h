// The structural data of an analytical model: how it is projected and aligned in each direction, its place in a chain,
// and the operations by which autofix chooses the neighbours that it follows. Columns, beams, floors and walls each
// have their kind.
//
// Operations that take `xy` mean the plan when it is true and the height when it is false.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "analysis/AnalyticalCellInterface.h"
#include "analytical/chains/AnalyticalChainType.h"
#include "database/Cell.h"
#include "shared/Trabeon.h"

namespace brelm {
class GCurve;
class GLine;
class Surface;
}  // namespace brelm

namespace trabeon {

class AnalyticalAutofixTracker;
class AnalyticalChain;
class AnalyticalChainRef;

/// The index of an autofix atom.
constexpr int autofixIndex(bool xy) {
    return xy ? 0 : 1;
}

/// What a kind of member is to autofix. Lower numbers lead.
struct AutofixRank {
    static constexpr int kNone = -1;

    int xyPriority = kNone;
    int zPriority = kNone;
    AnalyticalChainType chainType = AnalyticalChainType::None;
};

inline constexpr AutofixRank kWallRank{0, 1, AnalyticalChainType::Wall};
inline constexpr AutofixRank kColumnRank{1, 2, AnalyticalChainType::Column};
inline constexpr AutofixRank kFramingRank{2, 1, AnalyticalChainType::None};
inline constexpr AutofixRank kFloorRank{3, 0, AnalyticalChainType::Slab};

class AnalyticalCell : public Cell, public AnalyticalCellInterface {
public:
    static const PersistentClass<AnalyticalCell, Cell> kClass;

    AnalyticalCell();
    ~AnalyticalCell() override;

    // Finding and making cells. Each answers null for null, and where there is no cell.

    /// Of a model, or of a member's model.
    static const AnalyticalCell* getCell(const Element* element);
    static const AnalyticalCell* getCell(const ADocument& doc, ElementId id);
    static AnalyticalCell* getCellFW(Element* element);
    /// The cell of exactly this element. A model takes over the one that its member has in an old document.
    static AnalyticalCell* getOrCreateCell(Element* element);
    /// Not attached yet. A brace, like anything that is no column, beam, wall or floor, gets none.
    static Owner<AnalyticalCell> createAndInitCorrectAnalyticalCell(Element* element);

    /// The physical member.
    const Element* getHostElement() const;
    /// The cell's element if that is a model, or else its element's model.
    const AnalyticalModel* getAnalyticalModel() const;
    bool isAttached() const { return false; }

    // The autofix tolerances of the settings; 1e-9 without settings.
    double getToleranceXY() const { return getTolerance(true); }
    double getToleranceZ() const { return getTolerance(false); }
    double getTolerance(bool xy) const;
    double getChainTolerance() const { return getTolerance(isChainXY()); }

    // Priorities. A kind overrides `getRank` alone.

    virtual AutofixRank getRank() const { return {}; }
    int getXYPriority() const { return getRank().xyPriority; }
    int getZPriority() const { return getRank().zPriority; }
    int getPriority(bool xy) const { return xy ? getXYPriority() : getZPriority(); }
    AnalyticalChainType getChainType() const { return getRank().chainType; }
    bool isChainable() const { return getChainType() != AnalyticalChainType::None; }
    /// Slabs line up in height; all others in plan.
    bool isChainXY() const { return getChainType() != AnalyticalChainType::Slab; }

    /// Of any element as a candidate leader; `chainType` learns the chain that it would form in that direction.
    static int getAutodetectPriorityXY(const ADocument& doc, ElementId id, AnalyticalChainType* chainType = nullptr);
    static int getAutodetectPriorityZ(const ADocument& doc, ElementId id, AnalyticalChainType* chainType = nullptr);
    /// Entry i holds the candidates of priority i: four entries in plan, three in height.
    Arr<IdSet> sortLeaders(bool xy, std::span<const ElementId> candidates) const;

    // Projections and alignment methods

    /// Both follow from the rank. The framing cell overrides them.
    bool isValidDirectionForProjection(AnalyticalDirection direction) const override;
    bool isValidSelectorAndDirection(AnalyticalElementSelector selector, AnalyticalDirection direction) const override;

    AnalyticalProjectionType getAnalyticalProjectionType(AnalyticalDirection direction) const final;
    ElementId getAnalyticalProjectionDatumPlane(AnalyticalDirection direction) const final;
    bool setAnalyticalProjection(AnalyticalDirection direction, const AnalyticalProjection& projection) final;
    bool hasAlignmentMethod(AnalyticalDirection direction) const final;
    AnalyticalAlignmentMethod getAlignmentMethod(AnalyticalDirection direction) const final;
    bool setAlignmentMethod(AnalyticalDirection direction, AnalyticalAlignmentMethod method) final;
    void clearProjectionMap();
    /// True when either map is.
    bool isProjectionMapEmpty() const { return m_projectionMap.empty() || m_alignmentMethodMap.empty(); }

    /// The projection that a parameter value stands for, by the table of the cell's kind.
    AnalyticalProjection translateAnalyticalProjection(AnalyticalDirection direction, ElementId value) const;
    /// The invalid id unless the cell's element is a model.
    ElementId translateAnalyticalProjection(AnalyticalDirection direction,
                                            const AnalyticalProjection& projection) const;
    /// Sets the kind's default projections; the base has none. It does not pre-touch.
    virtual void initializeProjectionMap(Element* element);
    virtual void upgradeProjectionMapForProjectionParams() {}

    // Chains

    const AnalyticalChainRef* getChainRef() const { return m_oAnalyticalChainRef.get(); }
    /// Always true.
    bool setChainRef(Owner<AnalyticalChainRef> chainRef);
    /// False when there was none.
    bool clearChainRef();
    // What the tracker's present update has done to an element's place in a chain.
    static ElementAnalyticalChainStatus getAnalyticalChainStatus(const AnalyticalAutofixTracker& tracker, ElementId id);
    static void setAnalyticalChainStatus(AnalyticalAutofixTracker& tracker, ElementId id,
                                         ElementAnalyticalChainStatus status);
    static void removeAnalyticalChainStatusElement(AnalyticalAutofixTracker& tracker, ElementId id);

    /// The test of `filterCurrentElements`, and of who may join a chain: by class or category; no slanted column.
    static bool isOfChainType(const ADocument& doc, ElementId id, AnalyticalChainType type);
    /// The valid ids, or only those that can be in this cell's kind of chain. `Err::BadArguments` for no ids.
    Err filterCurrentElements(const IdSet& ids, IdSet& out, bool byChainType) const;

    /// The member that leads by this kind's rule: the least rank, and among equals the lowest id. None for no members,
    /// or for a cell that has no element.
    virtual ElementId determineChainLeaderId(const IdSet& members) const;
    /// A member's place in that rule: the lower the rank the sooner it leads, and -1 for one that cannot lead. The
    /// base ranks every member that has a cell alike; a kind overrides this rather than the choice.
    virtual int getChainLeaderRank(ElementId member) const;
    /// Whether the ranks read the members' projections or alignment methods. The base's read only whether a member
    /// has a cell.
    virtual bool ranksByProjection() const { return false; }
    /// Changes whenever a cell's projection or alignment method may have changed, so that whatever keeps members in
    /// the order of their ranks knows to order them anew.
    static std::uint64_t getLeaderRankEpoch();
    virtual ElementId compareForChainLeader(const AnalyticalCell* other) const;
    virtual ElementId determineOtherElementInChain(const IdSet& /*candidates*/) const { return kInvalidId; }
    virtual Err testForChainMembership(const AnalyticalAutofixTracker&, const AnalyticalChain&, double /*tolerance*/,
                                       const Outline* /*box*/, bool& /*isMember*/) const {
        return Err::NothingToDo;
    }
    virtual bool doAMPointsChainWithinTolerance(const AnalyticalAutodetectTarget&) const { return false; }

    // The chain tag of old documents. A kind that forms no chains keeps none.

    int getChainIndex() const { return m_chainIndex; }
    /// Answers the one before.
    int setChainIndex(int index);
    int getAndResetChainTagOnUpgrade() { return setChainIndex(-1); }
    virtual bool shouldUpgradeChainTagToChainRef() const { return true; }
    virtual void upgradeChainTagToChainRef(ADocument& doc);

    // Autofix. The passes answer `Err::Ok` when something changed or a leader is still moving, and else
    // `Err::NothingToDo`.

    /// `Err::Failed` in a document without an autofix tracker.
    Err processAutofix(bool xy, Element& element);
    virtual Err processAutofixXY(Element&, AnalyticalAutofixTracker&) { return Err::NothingToDo; }
    virtual Err processAutofixZ(Element&, AnalyticalAutofixTracker&) { return Err::NothingToDo; }
    virtual bool hasSketch() const { return false; }
    virtual Err processAutofixSketch(AnalyticalAutofixTracker&, const IdSet& /*candidates*/, IdSet& /*curves*/) const {
        return Err::NothingToDo;
    }
    virtual bool isAutofixEnabled(bool /*xy*/) const { return false; }
    virtual bool isAutofixEnabledForRigidLinks() const { return false; }
    AutodetectLeaders getElementsAutodetectingTo(AnalyticalDirection) const override { return {}; }

    virtual Err getAutodetectTarget(const AnalyticalHelper&, AnalyticalAutodetectTarget&) const {
        return Err::NothingToDo;
    }
    /// The base asks that the helper's box meet the target's within the tolerance.
    virtual Err validateAutodetectTarget(const AnalyticalHelper& helper, AnalyticalAutodetectTarget& target) const;
    Err findAutodetectTarget(const AnalyticalHelper& helper, AnalyticalAutodetectTarget& target) const final;

    // What the cell offers as a leader. `Err::NothingToDo` for a kind that has no such geometry.

    virtual Err getAnalyticalSurface(Owner<Surface>& /*surface*/) const { return Err::NothingToDo; }
    /// By value: the callers only measure to the line, and a copy on the heap would cost a block each time.
    virtual Err getAnalyticalLine(std::optional<GLine>& /*line*/) const { return Err::NothingToDo; }
    virtual bool hasMultipleProjectionSurfaces() const { return false; }
    virtual Err retrieveBestProjectionSurface(const GCurve&, AnalyticalAutodetectTarget&) const {
        return Err::NothingToDo;
    }
    virtual bool areBothTrussChords(const Element* /*other*/) const { return false; }

    // Regeneration

    /// The atoms after whose change the cell's own autofix must run, and that of its followers.
    virtual void addAutofixPropertyAtoms(Arr<Atom>& /*atoms*/) const {}
    virtual void addLeaderPropertyAtoms(Arr<Atom>& /*atoms*/) const {}
    /// The parameters and atoms whose change starts autofix in one direction.
    virtual Err getAutofixXYProperties(IdSet& /*paramIds*/) const { return Err::NotMine; }
    virtual Err getAutofixZProperties(IdSet& /*paramIds*/) const { return Err::NotMine; }
    virtual Err getAutofixXYAtoms(Arr<Atom>& /*atoms*/) const { return Err::NotMine; }
    virtual Err getAutofixZAtoms(Arr<Atom>& /*atoms*/) const { return Err::NotMine; }
    /// The base names the leader of its chain.
    void getAutodetectParents(Arr<Atom>& parents) const override;
    /// Has the model's geometry made anew.
    void markBaseAnalyticalGStep() const;
    /// Has the autofix of that direction run in the next regeneration.
    void requestAutofix(bool xy) const;

    virtual void dumpAutofix(ADumpContext& dc) const;
    virtual void dumpTessellate(ADumpContext&) const {}

    // Cell

    const ARuntimeClass* getUniqueCellClassVirtual() const override { return &getUniqueCellClassStatic(); }
    static const ARuntimeClass& getUniqueCellClassStatic() { return kClass; }
    void getAllAtoms(Arr<Atom>& atoms) const override;
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    /// Whatever cell an element takes may rank otherwise than what a chain last knew of the element.
    void bindTo(Element& element) override;
    /// A copy is in no chain.
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override;

protected:
    const AnalyticalCell* getOtherCell(ElementId id) const;
    /// Null for a direction that is not valid or has no entry.
    const AnalyticalProjection* getAnalyticalProjection(AnalyticalDirection direction) const;
    /// Adds or replaces, without a check, a pre-touch or an atom.
    void insertToProjectionMap(AnalyticalDirection direction, const AnalyticalProjection& projection,
                               std::optional<AnalyticalAlignmentMethod> method = std::nullopt);
    /// Takes in the switch that old beams and columns had in the place of a horizontal projection.
    void readOldAutodetectXY(bool autodetect);
    /// Gives a direction whose datum is being deleted the other type of projection.
    void releaseDeletedDatum(const UpdateForDeletionArgs& args, AnalyticalDirection direction,
                             AnalyticalProjectionType replacement = AnalyticalProjectionType::Default);
    virtual void markAnalyticalProjectionAtom(AnalyticalDirection) {}
    virtual void markAlignmentMethodAtom(AnalyticalDirection) {}

    static void getAllAnalyticalGeomStepAtoms(ElementId id, Arr<Atom>& atoms);
    /// The justification and extensions of a leader that these move off its location line.
    void getGeomJustificationGeomStepAtoms(ElementId id, Arr<Atom>& atoms) const;
    /// The atoms that the base declares for an element.
    void addCellAtoms(ElementId id, Arr<Atom>& atoms) const;

private:
    bool startsAutofix(const Atom& atom, bool xy) const;
    /// After a change of the projections or alignment methods of a cell that an element has.
    void noteLeaderRankChange() const;

    Map<AnalyticalDirection, AnalyticalAlignmentMethod> m_alignmentMethodMap;
    Map<AnalyticalDirection, AnalyticalProjection> m_projectionMap;
    Owner<AnalyticalChainRef> m_oAnalyticalChainRef;
    OwnerArr<GCurve> m_oaCurvesEAM;
    int m_chainIndex = -1;
};

}  // namespace trabeon
