// A stored step that makes or alters an element's geometry. It lives in the element's `GeomStepList` and takes part in
// regeneration under the atom `Atom::geomStep(element, id)`.
//
// Steps of the type `curves` stand alone and keep what they make. All others are solid steps: they run one after the
// other on the list's solids, always from the first.
#pragma once

#include <optional>

#include "database/ElementPart.h"
#include "database/regeneration/Atom.h"
#include "database/regeneration/GeomTable.h"
#include "foundation/Err.h"

namespace brelm {

class GGroup;
class GNode;
class UpdateForDeletionArgs;
struct DeletionParents;
struct FaceHist;

/// Steps run in the order of their types, and within a type in the order of their adding.
enum class GStepType {
    curves = 1,      ///< Makes no solid: analytical geometry, layout lines.
    form = 2,        ///< Makes the solids: an extrusion, or the copy of a type's.
    adjustment = 3,  ///< Fits them to their neighbours: miters, joins.
    planeCut = 4,
    solidCut = 5,
    finishing = 6,
};

class GeomStep : public ElementPart {
public:
    static const PersistentClass<GeomStep, ElementPart> kClass;
    static constexpr int kNoId = -1;

    /// Unique in the element, and never used again; `kNoId` until the step is added.
    int getId() const { return m_id; }
    Atom getAtom() const { return Atom::geomStep(getElementId(), m_id); }
    virtual GStepType getGStepType() const = 0;
    bool isSolidStep() const { return getGStepType() != GStepType::curves; }
    /// The version of its algorithm with which the step was made.
    int getVersion() const { return m_version; }
    void setVersion(int version);

    /// A solid step need not name the one before it.
    virtual void getParents(Arr<Atom>& /*parents*/) const {}
    virtual void getOrderOnlyParents(Arr<Atom>& /*parents*/) const {}
    /// The element is pre-touched. A solid step works on `element.getGeomStepsForWrite().getSolidsForWrite()`.
    virtual Err regen(Element& element) = 0;
    /// True where `regen` changes nothing of the element without pre-touching it again but the step's own result and
    /// what the element keeps of that, none of which the element names among its parents: the element is then
    /// pre-touched for its geometry alone (`Element::preTouchGeometry`).
    virtual bool changesOnlyItsGeometry() const { return false; }
    /// From `regen` of a step that makes no solid: its children stay asleep.
    void setStepDidNothing(bool didNothing = true) { m_didNothing = didNothing; }

    /// Appends the tagged curves and sheets that the step keeps.
    virtual void getNonBRepGeomPtrs(Arr<const GNode*>& /*nodes*/) const {}
    /// Does to the curves of a graphics group what the step does to the solids.
    virtual void adjustGRepCurves(GGroup& /*group*/) const {}

    virtual void addDeletionParentsGStep(DeletionParents& /*parents*/) const {}
    /// Lets go of deleted elements. True has the step run again.
    virtual bool updateForDeletionGStep(UpdateForDeletionArgs& /*args*/) { return false; }

    /// An element of the same document; null when there is none.
    const Element* getOtherElement(ElementId id) const;

    // Tags. Equal histories get equal tags, also after saving, undo and copying.

    /// Gives the node the tag of its history, and answers it.
    int updateForCurve(GNode& curve, const CurveHist& history);
    /// -1 when the history has none.
    int getCurveId(const CurveHist& history) const;
    std::optional<CurveHist> getCurveHistForId(int tag) const;
    /// The tag for a face that the step makes.
    int updateForFace(const FaceHist& history);
    /// Nothing unless this step made the face.
    std::optional<FaceHist> getFaceHistForId(int tag) const;

    void dump(ADumpContext& dc) const override;

private:
    friend class GeomStepList;

    int m_id = kNoId;
    int m_version = 0;
    bool m_didNothing = false;
};

}  // namespace brelm
