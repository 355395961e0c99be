// One object of the steel fabrication model, as the module sees it: a member, a connection, a plate, bolts, a cut. The
// caller owns the handle and lets it go at once; the object itself stays in the model.
#pragma once

#include <optional>

#include "database/parameters/ParameterValue.h"
#include "essentials/steel/GeomObjectType.h"
#include "essentials/steel/SteelElementGeometryData.h"
#include "foundation/GUIDvalue.h"
#include "geometry/Trf.h"

namespace brelm {

class CurveLoop;

class ISteelElement {
public:
    virtual ~ISteelElement() = default;

    /// False once the object is gone from the model, or while it has lost the input that it was built from.
    virtual bool isValid() const = 0;
    virtual GUIDvalue getUniqueId() const = 0;
    virtual GeomObjectType getObjectType() const = 0;

    // What the object is made of and hangs on

    /// The parts of the object, at any depth: their GUIDs, the keys under which the host shows them, and the GUID of
    /// the part that holds each (the object's own GUID for a part directly under it). The three lists have one length.
    virtual void getSubelementsIds(Arr<GUIDvalue>& ids, Arr<int>& keys, Arr<GUIDvalue>& parentIds) const = 0;
    /// Whether the object has a part that adds material, such as a plate or bolts, rather than only cuts.
    virtual bool hasNonModifierSubelements() const = 0;
    /// The holes and cuts that shape this member. With `includeCreatedByConnections` false, only those that a user
    /// made himself.
    virtual Arr<GUIDvalue> getModifiers(bool includeCreatedByConnections) const = 0;
    /// Whether the object is a cut or hole that a connection made, and that goes with that connection.
    virtual bool isModifierCreatedByConn() const = 0;
    /// The members that a connection joins, or that a loose plate or cut is attached to, in input order.
    virtual Arr<GUIDvalue> getConnectedElementsUids() const = 0;
    /// The objects from which a connection's parts are built: its members, and the objects of its input points.
    virtual Arr<GUIDvalue> getConnectionInputIds() const = 0;
    /// The connection element whose type made this part, or the invalid id for a part that a user made.
    virtual ElementId getDriverId() const = 0;
    /// Whether the object is a part of the given connection, which is of a user's own type.
    virtual bool isSubelementOfCustomConnection(ElementId connectionId) const = 0;
    /// Whether a user may redraw the part's outline.
    virtual bool isSketchEditable() const = 0;
    /// The host elements that must be deleted along with the object.
    virtual Arr<ElementId> getDeletionChildrenIds() const = 0;

    // Geometry

    /// Fills the three levels of detail. With `direct` the geometry is computed now, even while the model is busy;
    /// otherwise a busy model gives what it computed last. False when the object has no geometry.
    virtual bool getGraphics(bool direct, SteelElementGeometryData& data) const = 0;
    /// The frame in which a connection's body keeps its graphics, when it keeps them in one.
    virtual std::optional<Trf> getTrickTransform() const = 0;
    /// The normal of a plate's or cut's plane; nothing for an object that lies in no plane.
    virtual std::optional<XYZ> getNormal() const = 0;
    /// The outline that a plate or cut was drawn with, where it now stands, for the user to redraw; empty for an object
    /// that was not drawn so.
    virtual OwnerArr<CurveLoop> getSketchedOutline() const = 0;

    // Parameters

    /// The parameters that a user sees on the object.
    virtual Arr<ElementId> listParams() const = 0;
    /// Those and the ones that only schedules and the model read.
    virtual Arr<ElementId> listAllParams() const = 0;
    /// Whether the object has the parameter at all.
    virtual bool isParameterValid(ElementId parameterId) const = 0;
    virtual bool isParameterModifiable(ElementId parameterId) const = 0;
    /// Nothing when the object has no value for it.
    virtual std::optional<ParameterValue> getParameterValue(ElementId parameterId) const = 0;
    /// False when the model refuses the value; the object is then unchanged.
    virtual bool setParameterValue(ElementId parameterId, const ParameterValue& value) = 0;

    // Changes that the host hands over

    /// The host element of this object changed: its location, its type or a parameter. The model reads the element
    /// again and rebuilds what depends on it.
    virtual void updateFrom(ElementId elementId) = 0;
    /// The host element changed in a way that the model cannot see by reading it; everything is rebuilt.
    virtual void elementHardChanged() = 0;
    /// Moves the object, and the parts that it owns, by the transform.
    virtual void transformBy(const Trf& transform) = 0;
    /// Places the object of a connection's input point at the point's new position.
    virtual void setUserDefinedPointPosition(const XYZ& position) = 0;
};

}  // namespace brelm
