/*
 * Resolves a pick to an element and a key, then reads, writes or removes the entry under that key
 * in the element's marks cell. All three share the resolver markedBy, so equal picks reach the
 * same entry. The mark and the single-part mark take one path through write and read, and differ
 * only in the member functions passed in. The cell is added with the first non-empty mark and
 * dropped when a removal empties it.
 */
#include "steel/SteelMarksUtils.h"

#include "connections/StructuralConnectionHandler.h"
#include "database/ADocument.h"
#include "foundation/Exceptions.h"
#include "steel/SteelMarksCell.h"
#include "steel/SteelSubElementUtl.h"

namespace trabeon::SteelMarksUtils {

namespace {

/// The element and the key of its marks that a pick names.
struct Marked {
    ElementId elementId;
    int key = SteelMarksCell::kWholeElement;
};

/// Nothing for an empty pick, and for the pick of a part of a connection that the connection no longer has: that
/// would otherwise name the connection itself.
std::optional<Marked> markedBy(const Owner<Pick>& pick, const ADocument& doc) {
    if (!pick || pick->isEmpty()) {
        return std::nullopt;
    }
    const ElementId id = pick->getElementId();
    // A missing element also fails the cast, so the result may hold an id that leads to nothing,
    // and callers look the element up themselves. A picked part of anything but a connection falls
    // back to the whole element's key.
    if (pick->isWholeElement() || !dynamic_cast<const StructuralConnectionHandler*>(doc.getElement(id))) {
        return Marked{id};
    }
    const InputMemberId member = SteelSubElementUtl::convert(doc, *pick);
    if (member.getElementId() != id) {
        return std::nullopt;
    }
    return Marked{id, member.getSubelementKey()};
}

// Sets key only when the element exists, so the caller gives it a value first. Null stands for a
// missing element as well as for one without marks.
const SteelMarksCell* marksOf(const Owner<Pick>& pick, const ADocument& doc, int& key) {
    const auto marked = markedBy(pick, doc);
    const Element* element = marked ? doc.getElement(marked->elementId) : nullptr;
    if (!element) {
        return nullptr;
    }
    key = marked->key;
    return SteelMarksCell::of(*element);
}

using Setter = void (SteelMarksCell::*)(int, const AString&);
using Remover = void (SteelMarksCell::*)(int);

void removeCellWhenEmpty(Element& element) {
    // Both maps must be empty, so a cell that holds only single-part marks stays.
    if (const SteelMarksCell* marks = SteelMarksCell::of(element); marks && !marks->hasAnyMarks()) {
        element.removeCell(*marks);
    }
}

void write(const Owner<Pick>& pick, ADocument& doc, const AString& mark, Setter set, Remover remove) {
    const auto marked = markedBy(pick, doc);
    Element* element = marked ? doc.getElement(marked->elementId) : nullptr;
    if (!element) {
        return;
    }
    if (!mark.empty()) {
        SteelMarksCell* marks = element->getCellForWrite<SteelMarksCell>();
        if (!marks) {
            marks = &element->addCell(std::make_unique<SteelMarksCell>());
        }
        (marks->*set)(marked->key, mark);
        return;
    }
    // With no cell there is nothing to remove, and an empty mark does not add one.
    if (SteelMarksCell* marks = element->getCellForWrite<SteelMarksCell>()) {
        (marks->*remove)(marked->key);
        removeCellWhenEmpty(*element);
    }
}

AString read(const Owner<Pick>& pick, const ADocument& doc, AString (SteelMarksCell::*get)(int) const) {
    int key = SteelMarksCell::kWholeElement;
    const SteelMarksCell* marks = marksOf(pick, doc, key);
    // A missing cell and a key without a mark both read as empty text.
    return marks ? (marks->*get)(key) : AString();
}

}  // namespace

// Nothing here closes the window by itself, so the caller must reach endMarkUpdateWindow on its
// failure paths too.
void startMarkUpdateWindow(const ADocument* document) {
    requireNonNull(document, "document");
    SteelMarksCell::addDocumentsInMarkUpdateWindow(document);
}

void endMarkUpdateWindow(const ADocument* document) {
    requireNonNull(document, "document");
    SteelMarksCell::removeDocumentsInMarkUpdateWindow(document);
}

void addOrUpdateMarkData(const Owner<Pick>& pick, ADocument* document, const AString& mark) {
    ADocument& doc = requireNonNull(document, "document");
    publicEntry([&] { write(pick, doc, mark, &SteelMarksCell::setMark, &SteelMarksCell::removeMark); });
}

void addOrUpdateSinglePartMarkData(const Owner<Pick>& pick, ADocument* document, const AString& mark) {
    ADocument& doc = requireNonNull(document, "document");
    publicEntry(
        [&] { write(pick, doc, mark, &SteelMarksCell::setSinglePartMark, &SteelMarksCell::removeSinglePartMark); });
}

void removeMarkData(const Owner<Pick>& pick, ADocument* document) {
    ADocument& doc = requireNonNull(document, "document");
    publicEntry([&] {
        const auto marked = markedBy(pick, doc);
        Element* element = marked ? doc.getElement(marked->elementId) : nullptr;
        if (!element || !SteelMarksCell::of(*element)) {
            return;
        }
        SteelMarksCell* marks = element->getCellForWrite<SteelMarksCell>();
        marks->removeMark(marked->key);
        marks->removeSinglePartMark(marked->key);
        // Comes after both removals. Marks of other parts keep the cell: with entries under -1 and
        // 3, removing 3 leaves the one under -1.
        removeCellWhenEmpty(*element);
    });
}

bool hasMarkData(const Owner<Pick>& pick, const ADocument* document) {
    // Out-of-date marks read as the invalid-mark text, so true does not say that the mark is
    // current.
    return !getMarkData(pick, document).empty();
}

bool hasSinglePartMarkData(const Owner<Pick>& pick, const ADocument* document) {
    return !getSinglePartMarkData(pick, document).empty();
}

AString getMarkData(const Owner<Pick>& pick, const ADocument* document) {
    const ADocument& doc = requireNonNull(document, "document");
    return publicEntry([&] { return read(pick, doc, &SteelMarksCell::getMark); });
}

AString getSinglePartMarkData(const Owner<Pick>& pick, const ADocument* document) {
    const ADocument& doc = requireNonNull(document, "document");
    return publicEntry([&] { return read(pick, doc, &SteelMarksCell::getSinglePartMark); });
}

}  // namespace trabeon::SteelMarksUtils
