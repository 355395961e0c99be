/*
 * Holds one list, shared by all filters, of the atom changes that matter to joins. Filters enter
 * themselves through `addAutoJoinDependency`, `needsAutoJoin` looks for an entry that matches, and
 * the destructor removes the filter's entries, which would otherwise keep a dangling pointer.
 */
#include "essentials/joins/AutoJoinDependencyFilter.h"

#include <algorithm>

#include "database/ADocument.h"

namespace brelm {

namespace {

struct AutoJoinDependency {
    const AutoJoinDependencyFilter* filter;
    AutoJoinId joinId;
    AtomKind kind;
    ElementId index;

    bool matches(const ADocument& doc, const Atom& atom) const {
        // The kind and index are tested first, which spares most atoms the element lookup.
        if (atom.getKind() != kind || (index.isValid() && atom.getOtherElementId() != index)) {
            return false;
        }
        const Element* element = doc.getElement(atom.getElementId());
        return element && element->isKindOf(filter->getElementClass()) && filter->accepts(*element);
    }
};

Arr<AutoJoinDependency>& autoJoinDependencies() {
    // Built on first use, so static filters in other files can register whatever the order of
    // initialization.
    static Arr<AutoJoinDependency> dependencies;
    return dependencies;
}

}  // namespace

AutoJoinDependencyFilter::~AutoJoinDependencyFilter() {
    std::erase_if(autoJoinDependencies(), [this](const auto& dependency) { return dependency.filter == this; });
}

void AutoJoinDependencyFilter::addAutoJoinDependency(AutoJoinId joinId, AtomKind kind, ElementId index) {
    autoJoinDependencies().push_back({this, joinId, kind, index});
}

bool AutoJoinDependencyFilter::needsAutoJoin(const ADocument& doc, const Atom& atom) {
    return std::ranges::any_of(autoJoinDependencies(),
                               [&](const AutoJoinDependency& dependency) { return dependency.matches(doc, atom); });
}

}  // namespace brelm
