// The member curves of one truss, from its family, its base line and its profile.
//
// Without a profile, on a level base line without horizontal offset, the family's lines are placed rigidly along the
// base line. Otherwise the two chords (the profile's, or two made from the base line) are cut into bays at the peaks
// and troughs of the chord that does not bear, and the family's pattern, each member end given by its distance from
// the family's centre and its height between the chords, is laid out on every bay. Web ends that stop on another
// member follow it.
#pragma once

#include <functional>

#include "database/regeneration/GeomTable.h"
#include "trusses/ElemSystemCurve.h"
#include "trusses/layout/TrussLayoutGeometry.h"

namespace trabeon {

/// What the layout reads of the truss family, in the family's coordinates: x along the truss, y up.
struct TrussFamilyCurves {
    OwnerArr<GCurve> bottom;
    OwnerArr<GCurve> top;
    /// Of the vertical web category; they run upwards.
    OwnerArr<GCurve> websA;
    OwnerArr<GCurve> websB;
    /// (x0, y0): the left end and the bottom chord's height; (x2, y5): the right end and the top chord's height.
    XYZ refPoints[2];
    /// The centre, from which member ends are measured.
    double originX = kTrussUnset;
};

/// A chord is simple against a height when it consists of lines that start at that height.
bool familyChordIsSimple(const OwnerArr<GCurve>& chord, double height);
/// The first chord against the bearing chord's height, the second against the other's.
bool familyChordsAreSimple(const OwnerArr<GCurve>& first, const OwnerArr<GCurve>& second, const XYZ refPoints[2],
                           UseTopBottomChordEnum bearing);

struct TrussLayoutInput {
    /// The truss's base line.
    const GCurve* baseLine = nullptr;
    UseTopBottomChordEnum bearing = UseTopBottomChordEnum::Bottom;
    enTrfType type = enTrfType::Vertical;
    double horizOffset = 0;
    /// Of the layout provider: 0 keeps the behaviour of older documents.
    int version = 1;
    /// Whether a profile that cannot be read, or whose chords do not make a truss, fails the layout.
    bool validate = true;
    /// What reading the profile gave; with Err::Ok, `profile` holds the bearing chord's loop and then the other's.
    Err profileResult = Err::Failed;
    ChordLoops profile;
    /// What reading the family gave.
    Err familyResult = Err::BadFamily;
    TrussFamilyCurves family;
    /// Gives a laid-out curve the tag of its history.
    std::function<void(GCurve&, const CurveHist&)> tagCurve;
};

/// The warnings that the layout keeps up to date for its truss. Each is to be posted when it holds, withdrawn when not,
/// and left alone when not asked.
struct TrussLayoutFindings {
    std::optional<bool> topChordNotSimple;
    std::optional<bool> nonJoinedWebs;
    std::optional<bool> membersOverlap;
};

/// The history of a laid-out member curve.
inline constexpr int kTrussLayoutCurveKind = 88;

/// `rows` receives the members in rows: without a profile on a level line, the chords and then the webs; else the
/// chords made from the loops and then one row for each bay.
Err computeTrussLayout(TrussLayoutInput& input, Arr<Arr<ElemSystemCurve>>& rows, TrussLayoutFindings& findings);

}  // namespace trabeon
