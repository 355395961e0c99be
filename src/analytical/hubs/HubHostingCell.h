// Where a hub is and what it stands on: its origin and frame, how it moves, and its explicit host. The hub asks its one
// hosting cell for all of these.
#pragma once

#include "database/Cell.h"
#include "geometry/Trf.h"
#include "graphics/Pick.h"
#include "shared/Trabeon.h"

namespace brelm {
class GRep;
}

namespace trabeon {

class HubHostingCell : public Cell {
public:
    static const PersistentClass<HubHostingCell, Cell> kClass;

    HubHostingCell() = default;
    /// Throws ArgumentNullException for a null document.
    explicit HubHostingCell(ADocument* doc);

    /// The document of the hub; null only in a cell that has not been read yet.
    ADocument* getADoc() const { return m_pADoc; }
    const ADocument* getConstADoc() const { return m_pADoc; }

    /// An element holds one hosting cell, whatever its class.
    const ARuntimeClass* getUniqueCellClassVirtual() const override { return &ARuntimeClass::of<HubHostingCell>(); }

    void move(const XYZ& delta, Arr<Atom>* atoms) { move_(delta, atoms); }
    void movePick(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms) { movePick_(delta, pick, atoms); }
    void transform(const Trf& trf, Arr<Atom>* atoms) { transform_(trf, atoms); }
    bool hasOrigin() const { return hasOrigin_(); }
    XYZ getOrigin() const { return getOrigin_(); }
    Owner<Trf> getTrf() const { return getTrf_(); }
    /// Throws ArgumentNullException for null graphics.
    void updateGRep(GRep* grep) const;
    /// Whether it has an explicit host.
    bool isHosted() const { return isHosted_(); }
    /// A null pick removes the host. With atoms, only lists what the host depends on.
    void setHost(ADocument& doc, const Pick* host, Arr<Atom>* atoms) { setHost_(doc, host, atoms); }
    /// Throws ArgumentNullException for a null pick.
    bool isValidHost(const Pick* host) const;
    /// Throw ArgumentNullException for a null list.
    void getPositionAtoms(Arr<Atom>* atoms) const;
    void getHostingAtoms(Arr<Atom>* atoms) const;
    void getHostIds(Arr<ElementId>& ids) const { getHostIds_(ids); }

    virtual void move_(const XYZ& delta, Arr<Atom>* atoms) = 0;
    virtual void movePick_(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms) = 0;
    virtual void transform_(const Trf& trf, Arr<Atom>* atoms) = 0;
    virtual bool hasOrigin_() const = 0;
    virtual XYZ getOrigin_() const = 0;
    virtual Owner<Trf> getTrf_() const = 0;
    virtual void updateGRep_(GRep& grep) const = 0;
    virtual bool isHosted_() const = 0;
    virtual void setHost_(ADocument& /*doc*/, const Pick* /*host*/, Arr<Atom>* /*atoms*/) {}
    virtual bool isValidHost_(const Pick* /*host*/) const { return false; }
    virtual void getPositionAtoms_(Arr<Atom>& atoms) const = 0;
    virtual void getHostingAtoms_(Arr<Atom>& atoms) const = 0;
    virtual void getHostIds_(Arr<ElementId>& /*ids*/) const {}

private:
    ADocument* m_pADoc = nullptr;
};

}  // namespace trabeon
