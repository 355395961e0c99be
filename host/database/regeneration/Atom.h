// An atom names one piece of one element: its curve, a parameter, the extension of an end. Regeneration knows what
// changed, and what depends on what, only in atoms.
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>

#include "database/regeneration/AtomKind.h"
#include "foundation/ElementId.h"

namespace brelm {

class ARuntimeClass;

class Atom {
public:
    static constexpr std::int64_t kNoIndex = -1;

    constexpr Atom() = default;
    constexpr Atom(AtomKind kind, ElementId id, std::int64_t index = kNoIndex)
        : m_id(id), m_index(index), m_kind(kind) {}
    constexpr Atom(AtomKind kind, ElementId id, ElementId otherId) : Atom(kind, id, otherId.value()) {}

    static constexpr Atom element(ElementId id) { return {AtomKind::element, id}; }
    static constexpr Atom parameter(ElementId id, ElementId paramId) { return {AtomKind::parameter, id, paramId}; }
    static constexpr Atom geomStep(ElementId id, int stepId) { return {AtomKind::geomStep, id, stepId}; }

    /// As a parent of a step: this atom of every element of the class, present or to come. It cannot be touched.
    static constexpr Atom wildcard(AtomKind kind, const ARuntimeClass& elementClass, ElementId otherId = {}) {
        Atom atom{kind, kInvalidId, otherId};
        atom.m_class = &elementClass;
        return atom;
    }

    constexpr AtomKind getKind() const { return m_kind; }
    constexpr ElementId getElementId() const { return m_id; }
    constexpr int getOtherData() const { return static_cast<int>(m_index); }
    constexpr ElementId getOtherElementId() const { return ElementId{m_index}; }

    constexpr bool isWildcard() const { return m_class != nullptr; }
    constexpr const ARuntimeClass* getWildcardClass() const { return m_class; }

    /// The same piece of another element.
    constexpr Atom of(ElementId id) const { return {m_kind, id, m_index}; }

    constexpr bool operator==(const Atom&) const = default;

    /// By element, kind and index. The class of a wildcard takes no part.
    constexpr std::weak_ordering operator<=>(const Atom& other) const {
        if (m_id != other.m_id) {
            return m_id <=> other.m_id;
        }
        return m_kind != other.m_kind ? m_kind <=> other.m_kind : m_index <=> other.m_index;
    }

private:
    ElementId m_id;
    std::int64_t m_index = kNoIndex;
    const ARuntimeClass* m_class = nullptr;
    AtomKind m_kind = AtomKind::none;
};

/// "(kind, element, index)".
AString toString(const Atom& atom);
std::ostream& operator<<(std::ostream& out, const Atom& atom);

}  // namespace brelm
