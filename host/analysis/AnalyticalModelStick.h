// The analytical models of beams, braces and columns: one curve, whose two ends are each aligned, offset and released
// on their own. A column's line starts at its foot.
#pragma once

#include <array>
#include <optional>

#include "analysis/AnalyticalModel.h"
#include "essentials/connectors/Connector.h"
#include "families/drivers/EndReferences.h"

namespace brelm {

class FamilyInstance;

enum class ReleaseType { Fixed = 0, Pinned = 1, BendingMoment = 2, UserDefined = 3 };

/// Which forces and moments an end does not pass on, along and about the member's own axes.
struct EndRelease {
    enum Component { Fx, Fy, Fz, Mx, My, Mz, kComponents };

    ReleaseType type = ReleaseType::Fixed;
    std::array<bool, kComponents> released{};

    bool operator==(const EndRelease&) const = default;
};

/// How one end is placed, in plan or in height.
struct EndAlignment {
    AnalyticalAlignmentMethod method = AnalyticalAlignmentMethod::Autodetect;
    AnalyticalProjection projection{AnalyticalProjectionType::Default};

    bool operator==(const EndAlignment&) const = default;
};

class AnalyticalModelStick : public AnalyticalModel, public DraggableConnectors {
public:
    static const PersistentClass<AnalyticalModelStick, AnalyticalModel> kClass;

    const FamilyInstance* getInstance() const;

    /// Pinned at first.
    const EndRelease& getRelease(int end) const { return m_releases[end]; }
    /// Takes the type and the flags as they are.
    void setRelease(int end, const EndRelease& release);
    /// Also sets the flags that the type stands for.
    void setReleaseType(int end, ReleaseType type);
    /// After the member's curve was reversed: what each end had goes to the other.
    void flipEnds();

    /// Under the scheme in use.
    bool autodetects(int end, bool xy) const;
    /// The projection that places the end: the default one while it autodetects.
    AnalyticalProjection getEffectiveProjection(int end, bool xy) const;

    using AnalyticalModel::getAlignmentMethod;
    using AnalyticalModel::setAlignmentMethod;
    AnalyticalAlignmentMethod getAlignmentMethod(AnalyticalElementSelector, AnalyticalDirection) const override;
    bool setAlignmentMethod(AnalyticalElementSelector, AnalyticalDirection, AnalyticalAlignmentMethod) override;
    AnalyticalProjection getAnalyticalProjection(AnalyticalElementSelector, AnalyticalDirection) const override;
    bool setAnalyticalProjection(AnalyticalElementSelector, AnalyticalDirection, const AnalyticalProjection&) override;
    bool isAutofixEnabled(bool xy) const override { return autodetects(0, xy) || autodetects(1, xy); }
    XYZ getOffset(AnalyticalElementSelector = AnalyticalElementSelector::Whole) const override;
    void setOffset(AnalyticalElementSelector selector, const XYZ& offset) override;
    bool isLocallyUnstable() const override;

    Owner<GeomStep> createMainGStep() const override;
    void getProjectionParents(Arr<Atom>& parents) const override;
    void getAdjustmentParents(Arr<Atom>& parents) const override;
    void adjust(AnalyticalShape& shape) const override;

    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiableImpl(ElementId paramId) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

    // Connectors, one at each end. They connect to analytical nodes.

    const ConnectorManager* getConnectorManager() const override {
        return m_oConnectorManager ? &*m_oConnectorManager : nullptr;
    }
    /// Moves the end's analytical line by the end's offset.
    void moveEnd(int end, const XYZ& delta);
    void dragConnector(int index, const XYZ& delta) override { moveEnd(index, delta); }
    /// After the line has been placed: each connector goes to its end, and what no longer lies there comes apart.
    /// Answers whether any moved.
    bool placeConnectors();
    void bindParts() override;
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;

protected:
    AnalyticalModelStick() = default;
    AnalyticalModelStick(const Element& member, ElementId categoryId, AnalyzeAs analyzeAs);

private:
    bool isColumn() const;
    /// Null when the model has no such end and direction.
    const EndAlignment* findAlignment(AnalyticalElementSelector selector, AnalyticalDirection direction) const;
    /// The projection that the cell keeps for the end, if the old scheme is in use and it keeps one.
    std::optional<AnalyticalProjection> findOldProjection(int end, bool xy) const;
    void setAlignment(int end, bool xy, const EndAlignment& alignment);

    std::array<EndAlignment, 2> m_planAlignments;
    std::array<EndAlignment, 2> m_heightAlignments;
    std::array<XYZ, 2> m_endOffsets;
    std::array<EndRelease, 2> m_releases;
    std::optional<ConnectorManager> m_oConnectorManager;
};

class AnalyticalModelColumn;

/// Of a beam or a brace. Only a beam has a cell, and so autofix, an approximation and rigid links.
class AnalyticalModelFraming : public AnalyticalModelStick {
public:
    static const PersistentClass<AnalyticalModelFraming, AnalyticalModelStick> kClass;

    AnalyticalModelFraming() = default;
    explicit AnalyticalModelFraming(const FamilyInstance& member);

    /// The polyline of an approximated beam, or null.
    const GCurve* getApproximation() const;

    void updateRigidLinks(const IdSet& columnIds) override;
    void getAdjustmentParents(Arr<Atom>& parents) const override;
    void adjust(AnalyticalShape& shape) const override;

private:
    /// A column or two at most, kept in itself.
    using EndColumns = InlineArr<const AnalyticalModelColumn*, 4>;

    /// The models of the columns that the end rests on or follows, in the order of their elements' ids.
    EndColumns getColumnsAtEnd(int end) const;
    /// The same into `columns`, which it empties first, for the member and cell that the caller has found already;
    /// `ids` is room for the elements that it looks at. Both keep their room from end to end.
    void getColumnsAtEnd(const FamilyInstance& instance, const AnalyticalCellInterface& cell, int end,
                         EndReferences& ids, EndColumns& columns) const;
    Owner<GCurve> makeRigidLink(int end, const XYZ& point) const;
};

/// Of a column. It may give the beams that rest on it rigid links to its line.
class AnalyticalModelColumn : public AnalyticalModelStick {
public:
    static const PersistentClass<AnalyticalModelColumn, AnalyticalModelStick> kClass;

    AnalyticalModelColumn() = default;
    explicit AnalyticalModelColumn(const FamilyInstance& member);

    /// Whether the beams that rest on it and stop short of its line get a link to that line.
    bool hasRigidLinks() const { return m_rigidLinks; }
    void setRigidLinks(bool on);

    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;

private:
    bool m_rigidLinks = false;
};

}  // namespace brelm
