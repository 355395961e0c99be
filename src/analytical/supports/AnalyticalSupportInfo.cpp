/*
 * Describes how one element supports a member. A base record names the supporting element and a
 * priority, and point, curve and surface records each add their own geometry. Their `copy` methods
 * feed the copies that AnalyticalSupportData keeps, and `analyticalSortSupports` puts the records
 * in order of priority after a merge. The dump methods print the shared part first and the
 * geometry only above level 0.
 */
#include "analytical/supports/AnalyticalSupportInfo.h"

#include "analysis/AnalyticalModel.h"
#include "foundation/Diagnostics.h"
#include "foundation/PersistentClass.h"

namespace trabeon {
namespace {

const char* getPriorityName(AnalyticalSupportPriority_e priority) {
    switch (priority) {
        case AnalyticalSupportPriority_e::P1: return "P1";
        case AnalyticalSupportPriority_e::P2: return "P2";
        case AnalyticalSupportPriority_e::P3: return "P3";
        case AnalyticalSupportPriority_e::P4: return "P4";
        // Reached by a priority outside P1 to P4, which is also what the sort below drops.
        default: return "UNKNOWN PRIORITY";
    }
}

template <class Print>
void dumpOnIndentedLines(ADumpContext& dc, const Print& print) {
    dc.print("\n");
    dc.indent(2);
    print();
    dc.indent(-2);
}

void dumpSupportGeometry(ADumpContext& dc, const AObject* geometry, const char* whenMissing) {
    if (geometry) {
        dumpOnIndentedLines(dc, [&] { geometry->dump(dc); });
    } else {
        dc.print(whenMissing);
    }
}

}  // namespace

// The point, type and curve serve records older than the subclasses, which keep geometry in fields
// of their own. They stay in this list because the upgrade to the subclasses still has to read
// them.
const PersistentClass<AnalyticalSupportInfo, AObject> AnalyticalSupportInfo::kClass{
    "AnalyticalSupportInfo",
    Version{6},
    {
        field("m_supportPoint", &AnalyticalSupportInfo::m_supportPoint),
        field("m_supportType", &AnalyticalSupportInfo::m_supportType),
        field("m_supportPriority", &AnalyticalSupportInfo::m_supportPriority),
        field("m_supportingElement", &AnalyticalSupportInfo::m_supportingElement),
        field("m_pSupportCurve", &AnalyticalSupportInfo::m_pSupportCurve),
    }};

const PersistentClass<AnalyticalSupportPoint, AnalyticalSupportInfo> AnalyticalSupportPoint::kClass{
    "AnalyticalSupportPoint", Version{1}, {field("m_point", &AnalyticalSupportPoint::m_point)}};

const PersistentClass<AnalyticalSupportCurve, AnalyticalSupportInfo> AnalyticalSupportCurve::kClass{
    "AnalyticalSupportCurve", Version{1}, {field("m_oCurve", &AnalyticalSupportCurve::m_oCurve)}};

const PersistentClass<AnalyticalSupportSurface, AnalyticalSupportInfo> AnalyticalSupportSurface::kClass{
    "AnalyticalSupportSurface", Version{1}, {field("m_oSurface", &AnalyticalSupportSurface::m_oSurface)}};

void AnalyticalSupportInfo::dumpSupportInfo(ADumpContext& dc, int level) const {
    // For supporter 123 with P2, level 0 gives ":(123:P2):" and a higher level gives ":123:P2:".
    // The two tests of the level have to agree, or the bracket stays open.
    dc.printf(level == 0 ? ":(%I64d:" : ":%I64d:", m_supportingElement);
    dc.print(getPriorityName(m_supportPriority));
    dc.print(level == 0 ? "):" : ":");
}

void AnalyticalSupportInfo::upgradePhysicalToAnalytical(const ADocument& doc, Map<ElementId, ElementId>& modelIds) {
    // Changes the id alone; geometry and priority stay. `modelIds` is shared between calls, so
    // records with the same supporter can reuse one answer.
    m_supportingElement = AnalyticalModel::determineAnalyticalIdFromPhysical(doc, m_supportingElement, &modelIds);
}

Owner<AnalyticalSupportInfo> AnalyticalSupportPoint::copy() const {
    // Builds a new record from the three values that the constructor takes. The old fields of the
    // base class are not carried over, and a field added to this class has to be passed on here
    // too, or it is lost when supports are merged.
    return std::make_unique<AnalyticalSupportPoint>(m_point, getSupportPriority(), getSupportingElement());
}

void AnalyticalSupportPoint::dumpSupportInfo(ADumpContext& dc, int level) const {
    AnalyticalSupportInfo::dumpSupportInfo(dc, level);
    if (level > 0) {
        dumpOnIndentedLines(dc, [&] { dc.printf("Point = (%.3lf, %.3lf, %.3lf)\n", m_point.x, m_point.y, m_point.z); });
    }
}

AnalyticalSupportCurve::AnalyticalSupportCurve(const GCurve* curve, AnalyticalSupportPriority_e priority,
                                               ElementId supportingElement)
    : AnalyticalSupportInfo(priority, supportingElement) {
    setCurve(curve);
}

Owner<AnalyticalSupportInfo> AnalyticalSupportCurve::copy() const {
    return std::make_unique<AnalyticalSupportCurve>(getCurve(), getSupportPriority(), getSupportingElement());
}

void AnalyticalSupportCurve::dumpSupportInfo(ADumpContext& dc, int level) const {
    AnalyticalSupportInfo::dumpSupportInfo(dc, level);
    if (level > 0) {
        // A record without a curve is allowed for, and the dump then prints the text in place of
        // the geometry.
        dumpSupportGeometry(dc, getCurve(), "CURVE Support -- BUT No Curve set! (may be OK)\n");
    }
}

AnalyticalSupportSurface::AnalyticalSupportSurface(const Surface* surface, AnalyticalSupportPriority_e priority,
                                                   ElementId supportingElement)
    : AnalyticalSupportInfo(priority, supportingElement) {
    setSurface(surface);
}

Owner<AnalyticalSupportInfo> AnalyticalSupportSurface::copy() const {
    // Like the curve record, hands on whatever `getSurface` gives, so a record without a surface
    // still yields a copy with its priority and supporter.
    return std::make_unique<AnalyticalSupportSurface>(getSurface(), getSupportPriority(), getSupportingElement());
}

void AnalyticalSupportSurface::dumpSupportInfo(ADumpContext& dc, int level) const {
    AnalyticalSupportInfo::dumpSupportInfo(dc, level);
    if (level > 0) {
        dumpSupportGeometry(dc, getSurface(), "SURFACE support -- BUT No Surface Set! (may be OK)\n");
    }
}

// Makes one pass for each priority, so records of equal priority keep their order: a with P3, b
// with P1, c with P3 and d without a priority give b, a, c. The records are moved, so `infos` is
// left with empty entries and with those that matched no priority, such as d.
SupportInfos AnalyticalUtil::analyticalSortSupports(SupportInfos& infos) {
    using enum AnalyticalSupportPriority_e;
    SupportInfos sorted;
    sorted.reserve(infos.size());
    for (const AnalyticalSupportPriority_e priority : {P1, P2, P3, P4}) {
        for (Owner<AnalyticalSupportInfo>& info : infos) {
            // The null test is needed even for an array that came in full, since earlier passes
            // have emptied entries.
            if (info && info->getSupportPriority() == priority) {
                sorted.push_back(std::move(info));
            }
        }
    }
    return sorted;
}

}  // namespace trabeon
