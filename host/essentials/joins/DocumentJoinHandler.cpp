#include "essentials/joins/DocumentJoinHandler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "database/ADocument.h"
#include "database/regeneration/RegenPreparation.h"
#include "essentials/drivers/CurveDriver.h"
#include "essentials/joins/AutoJoinDependencyFilter.h"
#include "essentials/options/DesignOptions.h"

namespace brelm {

namespace {

bool takesPartInJoins(const Element& element) {
    return !element.isTransient() && !element.isDummy() && !element.isUnplaced() && !element.isViewSpecific();
}

/// Without pre-touching the element: most ends that are examined stay as they are.
CurveDriver* joinableDriver(const Element* element) {
    const CurveDriver* driver = element ? element->getCurveDriver() : nullptr;
    const bool joinable = driver && driver->getDriveCurve() && driver->getJoinRole() != JoinRole::None;
    return joinable ? const_cast<CurveDriver*>(driver) : nullptr;
}

int sideOfCurve(const GCurve& curve, const XYZ& point, const XYZ& leaving) {
    const XYZ tangent = curve.getTangent(curve.projectPoint(point).param);
    return vecCross2d(tangent, leaving) >= -kEpsilon ? kLeftSide : kRightSide;
}

/// The share that `other` has in the join at an end of `driver`.
std::optional<int> findJoinEnd(const CurveDriver& driver, int end, const CurveDriver& other) {
    const XYZ point = driver.getControlPnt(end);
    if (driver.getJoinRole() == other.getJoinRole()) {
        for (const int otherEnd : {0, 1}) {
            if (vecAlmostEqual(other.getControlPnt(otherEnd), point, kVertexTolerance)) {
                return other.doNotJoinAtEnd(otherEnd) ? std::nullopt : std::optional(otherEnd);
            }
        }
    } else if (driver.getJoinRole() == JoinRole::Wall) {
        return std::nullopt;
    }
    if (!other.isMetAt(point, driver.getJoinRole())) {
        return std::nullopt;
    }
    return sideOfCurve(*other.getDriveCurve(), point, driver.getTangAtEnd(end) * (end == 0 ? 1 : -1));
}

/// The ids whose boxes come within the vertex tolerance of each point asked about. Several of the ends that one go
/// examines meet at each place, and joining an end changes no element's box, so the index is asked once for each
/// place, by the exact point.
class IdsAround {
public:
    explicit IdsAround(const ADocument& doc) : m_doc(doc) {}

    const Arr<ElementId>& of(const XYZ& point) {
        const Key key{std::bit_cast<std::uint64_t>(point.x), std::bit_cast<std::uint64_t>(point.y),
                      std::bit_cast<std::uint64_t>(point.z)};
        if (const auto found = m_ids.find(key); found != m_ids.end()) {
            return found->second;
        }
        Arr<ElementId> ids = m_doc.getIdsIntersecting(Outline{point, point}.withMargin(kVertexTolerance));
        return m_ids.emplace(key, std::move(ids)).first->second;
    }

private:
    using Key = std::array<std::uint64_t, 3>;

    const ADocument& m_doc;
    Map<Key, Arr<ElementId>> m_ids;
};

/// The elements around the end that may join it or carry it. Grids, analytical models and nodes lie at most ends, and
/// are passed over before what `mayJoin` reads of them is read.
void addElementsAround(const Element& element, const CurveDriver& driver, const XYZ& point, IdsAround& around,
                       Arr<const Element*>& nearby) {
    const ADocument& doc = element.getDocument();
    for (const ElementId id : around.of(point)) {
        const Element* other = doc.getElement(id);
        if (other != &element && (driver.mayRestOn(*other) || joinableDriver(other)) &&
            DocumentJoinHandler::mayJoin(element, *other)) {
            nearby.push_back(other);
        }
    }
}

/// Room for what one end is weighed with, which the caller keeps from one end to the next: the elements near it that
/// may join or carry it, and the ends that it would join, which are most often those that it joins already.
struct EndRoom {
    Arr<const Element*> nearby;
    Arr<EndInfo> joins;
};

void joinEndAmong(ADocument& doc, const EndInfo& end, IdsAround& around, EndRoom& room) {
    const Element* element = doc.getElement(end.id);
    CurveDriver* driver = joinableDriver(element);
    if (!driver || end.isAtSide()) {
        return;
    }
    Arr<const Element*>& nearby = room.nearby;
    nearby.clear();
    if (!driver->doNotJoinAtEnd(end.end)) {
        addElementsAround(*element, *driver, driver->getControlPnt(end.end), around, nearby);
    }
    Arr<EndInfo>& elems = room.joins;
    elems.clear();
    for (const Element* other : nearby) {
        const CurveDriver* otherDriver = joinableDriver(other);
        if (const auto joinEnd = otherDriver ? findJoinEnd(*driver, end.end, *otherDriver) : std::nullopt) {
            elems.push_back({other->getId(), *joinEnd});
        }
    }
    if (!elems.empty()) {
        elems.insert(std::ranges::upper_bound(elems, end), end);
    }
    if (!std::ranges::equal(elems, driver->getElemsAtControlJoin(end.end))) {
        driver->setJoinAtEnd(end.end, elems);
    }
    driver->updateSupportsAtEnd(end.end, nearby);
}

/// Gathers the ends whose joins may have changed with some elements.
class AffectedEnds {
public:
    AffectedEnds(const ADocument& doc, const IdSet& changedIds) : m_doc(doc) {
        for (const ElementId id : changedIds) {
            if (const Element* element = doc.getElement(id)) {
                addEndsThatMet(*element);
                addEndsThatMayMeet(*element);
            }
        }
        putInOrder();
    }

    const Arr<EndInfo>& get() const { return m_ends; }

private:
    void addEndsThatMet(const Element& element) {
        const CurveDriver* driver = joinableDriver(&element);
        if (driver) {
            for (const int end : {0, 1}) {
                add({element.getId(), end});
                addNeighbours(driver->getElemsAtControlJoin(end));
            }
            addNeighbours(driver->getSideJoins());
        }
        for (const ElementId childId : m_doc.viewChildren(element.getId())) {
            addEndsOf(childId,
                      [&](const CurveDriver& child, int end) { return child.isEndSupportedBy(end, element.getId()); });
        }
    }

    void addEndsThatMayMeet(const Element& element) {
        const CurveDriver* driver = joinableDriver(&element);
        const Outline box = driver ? driver->getJoinBox() : element.getBoundingBox();
        for (const ElementId id : m_doc.getIdsIntersecting(box)) {
            addEndsOf(id, [&](const CurveDriver& other, int end) {
                return box.contains(other.getControlPnt(end), kVertexTolerance);
            });
        }
    }

    void addNeighbours(std::span<const EndInfo> elems) {
        for (const EndInfo& elem : elems) {
            addEndsOf(elem.id, [&](const CurveDriver&, int end) { return end == elem.end; });
        }
    }

    template <class Test>
    void addEndsOf(ElementId id, const Test& isAffected) {
        const CurveDriver* driver = joinableDriver(m_doc.getElement(id));
        for (const int end : {0, 1}) {
            const bool follows = driver && driver->followsJoinedElements() && driver->isJoinedAtEnd(end);
            if (driver && !follows && isAffected(*driver, end)) {
                add({id, end});
            }
        }
    }

    /// An end is found from several sides, as often as six times: the list is put in order and rid of repeats whenever
    /// it fills, and grows only when that leaves it more than half full, so that it is not written far beyond the
    /// ends that it keeps.
    void add(const EndInfo& end) {
        if (m_ends.size() == m_ends.capacity() && !m_ends.empty()) {
            putInOrder();
            if (m_ends.size() > m_ends.capacity() / 2) {
                m_ends.reserve(m_ends.capacity() * 2);
            }
        }
        m_ends.push_back(end);
    }

    void putInOrder() {
        std::ranges::sort(m_ends);
        m_ends.erase(std::ranges::unique(m_ends).begin(), m_ends.end());
    }

    const ADocument& m_doc;
    Arr<EndInfo> m_ends;
};

class CurveEndDependencies : public AutoJoinDependencyFilter {
public:
    CurveEndDependencies() {
        addAutoJoinDependency(AutoJoinId::curveEnds, AtomKind::curve);
        addAutoJoinDependency(AutoJoinId::curveEnds, AtomKind::curveEnd);
    }

    bool accepts(const Element& element) const override { return joinableDriver(&element) != nullptr; }
    const ARuntimeClass& getElementClass() const override { return Element::kClass; }
};

const CurveEndDependencies kCurveEndDependencies;

const RegenPreparation kSettleJoins{
    "joins", [](ADocument& doc, const Arr<Atom>& atoms) {
        IdSet ids;
        for (const Atom& atom : atoms) {
            if (!ids.contains(atom.getElementId()) && AutoJoinDependencyFilter::needsAutoJoin(doc, atom)) {
                ids.insert(ids.end(), atom.getElementId());
            }
        }
        DocumentJoinHandler::forceAutojoin(doc, ids);
    }};

}  // namespace

bool DocumentJoinHandler::mayJoin(const Element& element, const Element& other) {
    return takesPartInJoins(element) && takesPartInJoins(other) && element.getHostId() != other.getId() &&
           other.getHostId() != element.getId() &&
           (canReferenceOneWayGivenDesignOptionRules(element, other) ||
            canReferenceOneWayGivenDesignOptionRules(other, element));
}

void DocumentJoinHandler::forceAutojoin(ADocument& doc, const IdSet& ids) {
    const AffectedEnds ends(doc, ids);
    IdsAround around(doc);
    EndRoom room;
    for (const EndInfo& end : ends.get()) {
        joinEndAmong(doc, end, around, room);
    }
}

void DocumentJoinHandler::joinEnd(ADocument& doc, const EndInfo& end) {
    IdsAround around(doc);
    EndRoom room;
    joinEndAmong(doc, end, around, room);
}

void detachEntEnd(Element& element, int end) {
    CurveDriver* driver = joinableDriver(&element);
    if (!driver || !isEndIndex(end)) {
        return;
    }
    const EndInfo leaving{element.getId(), end};
    const EndJoin joined = driver->getElemsAtControlJoin(end);
    for (const EndInfo& elem : joined) {
        CurveDriver* other = joinableDriver(element.getDocument().getElement(elem.id));
        if (other && !elem.isAtSide() && elem != leaving) {
            EndJoin remaining = other->getElemsAtControlJoin(elem.end);
            remaining.erase(std::remove(remaining.begin(), remaining.end(), leaving), remaining.end());
            other->setJoinAtEnd(elem.end, remaining.size() < 2 ? std::span<const EndInfo>() : remaining);
        }
    }
    driver->setJoinAtEnd(end, {});
    driver->structDetachEnd(end);
    element.markAtomTouched(AtomKind::curveEnd, end);
}

void detachAll(Element& element, bool findSupportsAgain) {
    if (CurveDriver* driver = joinableDriver(&element)) {
        for (const int end : {0, 1}) {
            driver->structDetachEnd(end);
            if (findSupportsAgain) {
                element.markAtomTouched(AtomKind::curveEnd, end);
            }
        }
    }
}

}  // namespace brelm
