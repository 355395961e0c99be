/*
 * Keeps an element's steel marks in two maps under integer keys, with one flag that makes the
 * marks of both maps stale together. When something the marks depend on changes, the regeneration
 * step sets that flag, on a connection also for the elements it connects, and reads then answer a
 * placeholder text. The next mark written drops the stale ones and starts a new set. While marks
 * are being written, the document must be in the update window, a process-wide set of addresses,
 * because the step leaves the marks alone there.
 */
#include "steel/SteelMarksCell.h"

#include "connections/StructuralConnectionHandler.h"
#include "database/ADocument.h"
#include "database/events/DocumentEvents.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "database/regeneration/AtomKind.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"
#include "foundation/Resources.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelProxyElement.h"

namespace trabeon {

const PersistentClass<SteelMarksCell, Cell> SteelMarksCell::kClass{
    "SteelMarksCell",
    Version{1},
    {
        field("m_marks", &SteelMarksCell::m_marks),
        field("m_singlePartMarks", &SteelMarksCell::m_singlePartMarks),
        field("m_invalid", &SteelMarksCell::m_invalid),
    }};

namespace {

// Read-only here matches `isParameterModifiable`, which refuses both parameters; their values
// change through `setMark` and `setSinglePartMark`.
const ParamTableInit kSteelMarksParams{[](ParamTable& table) {
    table.add<ParamDefString>(ParamId::steelMark).setReadOnly();
    table.add<ParamDefString>(ParamId::steelSinglePartMark).setReadOnly();
}};

const ResourceTable kMarkTexts{{"String_Structural_InvalidMark", "<invalid>"}};

AString invalidMarkText() {
    return loadString("String_Structural_InvalidMark");
}

/// The documents whose marks are being written. Kept by address, so a document leaves it when it closes, lest a later
/// document at the same address find itself inside.
Set<const ADocument*>& documentsInMarkUpdateWindow() {
    // Built on first use, so other static objects can reach the set during start-up whatever the
    // order in which files are initialized.
    static Set<const ADocument*> documents;
    return documents;
}

// Runs for each closing document, in the window or not; erasing an address that is not in the set
// does nothing.
const EventObserver<DocumentClosing> kEndMarkUpdateWindow{
    "EndMarkUpdateWindowOnClosing",
    [](DocumentClosing& closing) { SteelMarksCell::removeDocumentsInMarkUpdateWindow(&closing.doc); }};

void invalidateMarksOf(ADocument& doc, ElementId id) {
    Element* element = doc.getElement(id);
    if (!element) {
        return;
    }
    // The flag is read through the const cell first, so an element without marks, or with marks
    // already stale, is not asked for a writable cell.
    if (const SteelMarksCell* marks = SteelMarksCell::of(*element); marks && !marks->isInvalid()) {
        element->getCellForWrite<SteelMarksCell>()->invalidate();
    }
}

/// Null for an element that cannot carry marks.
std::optional<SteelMarksCellInvalidationStep::ElementKind> kindOf(const Element& element) {
    using Kind = SteelMarksCellInvalidationStep::ElementKind;
    if (dynamic_cast<const StructuralConnectionHandler*>(&element)) {
        return Kind::Connection;
    }
    if (dynamic_cast<const FamilyInstance*>(&element)) {
        // The same class gives two kinds: an instance with steel properties also depends on the
        // steel cell's atoms, a plain one only on its definition and placement.
        return SteelElementCell::getSteelElementProperties(element) ? Kind::FabricatedFamilyInstance
                                                                    : Kind::FamilyInstance;
    }
    if (dynamic_cast<const SteelProxyElement*>(&element)) {
        return Kind::SteelProxy;
    }
    return std::nullopt;
}

}  // namespace

// Reading and writing

AString SteelMarksCell::readEntry(const Map<int, AString>& marks, int key) const {
    // A missing key answers the empty string even while the marks are stale, so the placeholder
    // stands only where a mark was written. With marks {0: "A"} and the flag set, key 0 reads as
    // the placeholder and key 1 as empty.
    const auto found = marks.find(key);
    if (found == marks.end()) {
        return {};
    }
    return m_invalid ? invalidMarkText() : found->second;
}

AString SteelMarksCell::getMark(int key) const {
    return readEntry(m_marks, key);
}

AString SteelMarksCell::getSinglePartMark(int key) const {
    return readEntry(m_singlePartMarks, key);
}

// `marks` is one of the two member maps, so the clearing must come before the assignment or it
// would wipe the new mark. With stale marks {0: "A", 1: "B"}, `setMark(0, "C")` leaves {0: "C"}
// and no single part marks.
void SteelMarksCell::setEntry(Map<int, AString>& marks, ElementId paramId, int key, const AString& mark) {
    preTouchElement();
    if (m_invalid) {
        // Marks are numbered all at once: what was written before the change belongs to another numbering.
        m_marks.clear();
        m_singlePartMarks.clear();
        m_invalid = false;
    }
    marks[key] = mark;
    markParameterTouched(paramId);
}

void SteelMarksCell::setMark(int key, const AString& mark) {
    setEntry(m_marks, ParamId::steelMark, key, mark);
}

void SteelMarksCell::setSinglePartMark(int key, const AString& mark) {
    setEntry(m_singlePartMarks, ParamId::steelSinglePartMark, key, mark);
}

void SteelMarksCell::removeEntry(Map<int, AString>& marks, int key) {
    // Removing an absent key does not touch the element, so it causes no needless change.
    if (marks.contains(key)) {
        preTouchElement();
        marks.erase(key);
    }
}

void SteelMarksCell::removeMark(int key) {
    removeEntry(m_marks, key);
}

void SteelMarksCell::removeSinglePartMark(int key) {
    removeEntry(m_singlePartMarks, key);
}

void SteelMarksCell::invalidate() {
    // Repeated invalidation stops here, without touching the element or its parameters again. The
    // marks themselves stay in the maps, which is how `readEntry` knows where to show the
    // placeholder.
    if (m_invalid) {
        return;
    }
    preTouchElement();
    m_invalid = true;
    markParameterTouched(ParamId::steelMark);
    markParameterTouched(ParamId::steelSinglePartMark);
}

// The mark update window

void SteelMarksCell::addDocumentsInMarkUpdateWindow(const ADocument* document) {
    // A set, not a counter: adding a document twice and removing it once ends the window.
    documentsInMarkUpdateWindow().insert(&requireNonNull(document, "document"));
}

void SteelMarksCell::removeDocumentsInMarkUpdateWindow(const ADocument* document) {
    documentsInMarkUpdateWindow().erase(&requireNonNull(document, "document"));
}

bool SteelMarksCell::isDocumentInUpdateWindow(const ADocument* document) {
    return documentsInMarkUpdateWindow().contains(&requireNonNull(document, "document"));
}

// As a cell

void SteelMarksCell::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    const Element* element = getElement();
    const auto kind = element ? kindOf(*element) : std::nullopt;
    if (!kind) {
        dbgWarn("SteelMarksCell on an invalid element type");
        return;
    }
    // The kind is settled when the step is made and stored in it; the step does not work it out
    // again when it runs.
    steps.push_back(std::make_unique<SteelMarksCellInvalidationStep>(*element, *kind));
}

void SteelMarksCell::getAllAtoms(Arr<Atom>& atoms) const {
    const ElementId id = getElementId();
    atoms.push_back(Atom::parameter(id, ParamId::steelMark));
    atoms.push_back(Atom::parameter(id, ParamId::steelSinglePartMark));
    atoms.emplace_back(AtomKind::steelMarks, id);
}

void SteelMarksCell::listParams(Arr<ElementId>& ids) const {
    // Both ids are taken out first, so each is listed at most once and only when this cell has a
    // mark for the whole element. Marks under other keys do not make the parameter appear.
    for (const ElementId paramId : {ParamId::steelMark, ParamId::steelSinglePartMark}) {
        if (const auto listed = std::ranges::find(ids, paramId); listed != ids.end()) {
            ids.erase(listed);
        }
    }
    if (m_marks.contains(kWholeElement)) {
        ids.push_back(ParamId::steelMark);
    }
    if (m_singlePartMarks.contains(kWholeElement)) {
        ids.push_back(ParamId::steelSinglePartMark);
    }
}

ParameterValue SteelMarksCell::getParameterValue(ElementId paramId) const {
    // Goes through `getMark`, so a stale mark shows the placeholder as the parameter's value.
    // Without a whole-element mark, the base class answers.
    if (paramId == ParamId::steelMark && m_marks.contains(kWholeElement)) {
        return getMark(kWholeElement);
    }
    if (paramId == ParamId::steelSinglePartMark && m_singlePartMarks.contains(kWholeElement)) {
        return getSinglePartMark(kWholeElement);
    }
    return Cell::getParameterValue(paramId);
}

bool SteelMarksCell::isParameterModifiable(ElementId paramId) const {
    if (paramId == ParamId::steelMark || paramId == ParamId::steelSinglePartMark) {
        return false;
    }
    return Cell::isParameterModifiable(paramId);
}

// The invalidation step

SteelMarksCellInvalidationStep::SteelMarksCellInvalidationStep(const Element& element, ElementKind kind)
    : RegenStep(AtomKind::steelMarks, element.getId()), m_kind(kind) {}

Err SteelMarksCellInvalidationStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    // One method serves two calls: with a list it only names the atoms the step depends on and
    // changes nothing; with null it does the invalidation.
    if (parents) {
        const ElementId id = getElementId();
        parents->emplace_back(AtomKind::definition, id);
        const auto add = [&](std::initializer_list<AtomKind> kinds) {
            for (const AtomKind kind : kinds) {
                parents->emplace_back(kind, id);
            }
        };
        // The braces make an initializer list whose array lives as long as this variable, so it
        // can be handed to `add` in several cases.
        const auto steelCellAtoms = {AtomKind::steelBeamState, AtomKind::steelTransform, AtomKind::steelGraphics,
                                     AtomKind::steelHardChange, AtomKind::steelGraphicsStyle};
        switch (m_kind) {
            case ElementKind::Connection:
                add({AtomKind::connectionChanged, AtomKind::connectionElementsChanged, AtomKind::connectionInputs,
                     AtomKind::connectionSettingsChanged});
                add(steelCellAtoms);
                return Err::Ok;
            case ElementKind::FamilyInstance: add({AtomKind::placement}); return Err::Ok;
            case ElementKind::FabricatedFamilyInstance:
                add(steelCellAtoms);
                add({AtomKind::placement});
                return Err::Ok;
            case ElementKind::SteelProxy: add(steelCellAtoms); return Err::Ok;
        }
        // Reached only with a value outside the enumeration, since every case above returns.
        dbgWarn("Invalid element type in regen step");
        return Err::Ok;
    }
    // Writing marks may itself set off regeneration; within the window the step succeeds without
    // marking anything stale, so fresh marks survive.
    const bool inWindow = SteelMarksCell::isDocumentInUpdateWindow(&doc);
    switch (m_kind) {
        case ElementKind::Connection: {
            const auto* connection = dynamic_cast<const StructuralConnectionHandler*>(doc.getElement(getElementId()));
            // The step holds an id, not a pointer, so the connection is looked up anew; if it is
            // gone, there is nothing to invalidate.
            if (!connection || inWindow) {
                return Err::Ok;
            }
            invalidateMarksOf(doc, getElementId());
            // A change to a connection also makes the marks of the elements it joins stale. Ids
            // without an element or without marks are passed over by `invalidateMarksOf`.
            for (const ElementId id : connection->getConnectedElementIds()) {
                invalidateMarksOf(doc, id);
            }
            return Err::Ok;
        }
        case ElementKind::FamilyInstance:
        case ElementKind::FabricatedFamilyInstance:
        case ElementKind::SteelProxy:
            if (!inWindow) {
                invalidateMarksOf(doc, getElementId());
            }
            return Err::Ok;
    }
    dbgWarn("Invalid element type in regen step");
    return Err::Ok;
}

}  // namespace trabeon
