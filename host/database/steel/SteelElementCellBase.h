// The cell that links an element to its object in the steel fabrication model. The host keeps the object's GUID and
// asks the cell for what the model draws and measures; the module that links elements derives the real cell from it.
// An element holds at most one such cell.
#pragma once

#include "database/Cell.h"
#include "database/helpers/MatchingGeometry.h"
#include "foundation/GUIDvalue.h"
#include "geometry/Outline.h"

namespace brelm {

class GNode;
struct Trf;

class SteelElementCellBase : public Cell {
public:
    static const PersistentClass<SteelElementCellBase, Cell> kClass;

    /// The class by which an element's one steel cell is found.
    static const ARuntimeClass* getUniqueCellClassStatic();
    const ARuntimeClass* getUniqueCellClassVirtual() const override { return getUniqueCellClassStatic(); }
    /// The element's steel cell, or null.
    static const SteelElementCellBase* find(const Element& element);

    /// The invalid GUID while the element has no counterpart.
    const GUIDvalue& getExtId() const { return m_extId; }
    /// Pre-touches the element when the GUID changes.
    void setExtId(const GUIDvalue& guid);

    /// Whether the steel model, not the element's own geometry, draws the element.
    bool getHasGraphics() const { return getHasGraphics_(); }
    void setHasGraphics(bool hasGraphics) { setHasGraphics_(hasGraphics); }
    /// What the model draws for the element, the same in every view; null while it draws nothing.
    const GNode* getViewIndependentGraphics() const { return getViewIndependentGraphics_(); }
    /// The box of what the model draws; empty while it draws nothing.
    Outline getBoundingBox() const { return getBoundingBox_(); }
    /// True while the model is still computing what it draws.
    bool getHasTemporaryGraphics() const { return getHasTemporaryGraphics_(); }
    /// Adds the materials of the object's parts.
    void getStructuralMaterials(IdSet& materialIds) const { getStructuralMaterials_(materialIds); }
    bool isElementCalculating() const { return isElementCalculating_(); }
    /// Passes a move of the element on to its object.
    void transformBy(const Trf& trf) { transformBy_(trf); }
    /// What numbering compares of one part of the element, or of the whole for key -1; null when the model has it not.
    MatchingGeometry getGeometryForMatching(int key) const { return getGeometryForMatching_(key); }

protected:
    virtual bool getHasGraphics_() const { return false; }
    virtual void setHasGraphics_(bool /*hasGraphics*/) {}
    virtual const GNode* getViewIndependentGraphics_() const { return nullptr; }
    virtual Outline getBoundingBox_() const { return {}; }
    virtual bool getHasTemporaryGraphics_() const { return false; }
    virtual void getStructuralMaterials_(IdSet& /*materialIds*/) const {}
    virtual bool isElementCalculating_() const { return false; }
    virtual void transformBy_(const Trf& /*trf*/) {}
    virtual MatchingGeometry getGeometryForMatching_(int /*key*/) const { return {}; }

private:
    GUIDvalue m_extId;
};

}  // namespace brelm
