// Says which changes of which elements can make or break a join. A static object of a derived class registers it.
#pragma once

#include "database/regeneration/Atom.h"

namespace brelm {

class ADocument;
class Element;

/// The kinds of automatic joining.
enum class AutoJoinId { curveEnds = 1, structural = 6 };

class AutoJoinDependencyFilter {
public:
    AutoJoinDependencyFilter(const AutoJoinDependencyFilter&) = delete;
    AutoJoinDependencyFilter& operator=(const AutoJoinDependencyFilter&) = delete;
    virtual ~AutoJoinDependencyFilter();

    /// Whether the change of the atom asks for the joins around its element to be examined.
    static bool needsAutoJoin(const ADocument& doc, const Atom& atom);

    /// Asked only about elements of the filter's class.
    virtual bool accepts(const Element& element) const = 0;
    virtual const ARuntimeClass& getElementClass() const = 0;

protected:
    AutoJoinDependencyFilter() = default;

    /// Without an index, every atom of the kind counts.
    void addAutoJoinDependency(AutoJoinId joinId, AtomKind kind, ElementId index = kInvalidId);
};

}  // namespace brelm
