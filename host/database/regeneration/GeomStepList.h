// An element's geometry steps, in the order in which they run, and the solids that they have built. Whenever one solid
// step must run, the solids are built anew from the first. An element puts them into its graphics when it is finished.
#pragma once

#include "database/regeneration/GeomStep.h"
#include "graphics/ViewType.h"

namespace brelm {

class Face;
class Geometry;
class RegenStep;

/// One solid of an element, and the detail levels that show it.
struct StepSolid {
    static constexpr int kAllDetailLevels = ~0;
    static constexpr int maskOf(DetailLevel level) { return 1 << static_cast<int>(level); }

    StepSolid();
    StepSolid(Owner<Geometry> solid, int detailLevelMask = kAllDetailLevels);
    StepSolid(StepSolid&&) noexcept;
    StepSolid& operator=(StepSolid&&) noexcept;
    ~StepSolid();

    bool isShownAt(DetailLevel level) const { return (detailLevels & maskOf(level)) != 0; }

    Owner<Geometry> geometry;
    int detailLevels = kAllDetailLevels;
};

class GeomStepList : public ElementPart {
public:
    static const PersistentClass<GeomStepList, ElementPart> kClass;

    void bindTo(Element& element) override;

    // Finding steps. The ids are `GeomStep::kNoId` where there is no such step.

    const OwnerArr<GeomStep>& getSteps() const { return m_steps; }
    Arr<const GeomStep*> getGList(GStepType type) const;
    /// Null for an id that no step has.
    const GeomStep* findGStep(int id) const;
    GeomStep* findGStepForWrite(int id);
    /// The first step of the class; null when there is none.
    template <class T>
    const T* find() const {
        const Arr<const T*> all = findAll<T>();
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    T* findForWrite() {
        const T* step = find<T>();
        return step ? static_cast<T*>(findGStepForWrite(step->getId())) : nullptr;
    }
    template <class T>
    Arr<const T*> findAll() const {
        Arr<const T*> found;
        for (const Owner<GeomStep>& step : m_steps) {
            if (const auto* typed = dynamic_cast<const T*>(step.get())) {
                found.push_back(typed);
            }
        }
        return found;
    }

    bool hasBRepGSteps() const { return firstBRepGStep() != GeomStep::kNoId; }
    int firstBRepGStep() const;
    int lastBRepGStep() const { return lastBRepGStepFromType(GStepType::finishing); }
    /// The last solid step of this type or an earlier one.
    int lastBRepGStepFromType(GStepType type) const;
    /// The atom after which the element's solids have been through the steps of this type; its element atom when it has
    /// no such step.
    static Atom snapshotAtom(const Element& element, GStepType type);

    // Changing the list. Inside a pass only the deferred form is allowed; the others throw InvalidOperationException.

    /// The step runs in the next pass.
    template <class T>
    T& addGStep(Owner<T> step) {
        return static_cast<T&>(insert(std::move(step)));
    }
    /// Does nothing for an unknown id.
    void removeGStep(int id);
    void removeGSteps(GStepType type);
    /// Removes the step after the callbacks that have been posted so far.
    void removeGeomStepDeferred(int id) const;

    // What the steps have built

    const Arr<StepSolid>& getSolids() const { return m_solids; }
    /// For the solid step that is running.
    Arr<StepSolid>& getSolidsForWrite() { return m_solids; }
    /// The curve, face or edge with the tag; null for none.
    const GNode* findGNode(int tag) const;
    /// From the next rebuild on, keeps the solids also as they are before any cut.
    void keepUncutSolids();
    /// A face as it was before any cut, if those solids are kept, and otherwise as it is.
    const Face* getSnapshotFaceWithTag(int tag) const;
    /// Lets each step in turn adjust the group's curves.
    void adjustGRepCurves(GGroup& group) const;

    // For `Element`

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const;
    void getAllAtoms(Arr<Atom>& atoms) const;
    void addDeletionParents(DeletionParents& parents) const;
    void updateForDeletion(UpdateForDeletionArgs& args);

private:
    class Runner;
    class SolidRunner;

    GeomStep& insert(Owner<GeomStep> step);
    void prepareToChange();
    /// Runs the solid steps after `builtThrough` up to `id`, or from the first if the solids are not in that state.
    Err buildSolids(int builtThrough, int id);

    OwnerArr<GeomStep> m_steps;
    Arr<StepSolid> m_solids;
    Arr<StepSolid> m_uncutSolids;
    int m_nextId = 0;
    bool m_keepsUncutSolids = false;
};

}  // namespace brelm
