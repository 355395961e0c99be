// The fabrication marks of a steel element: the mark and the single-part mark of the element itself and of each part of
// a connection, which the steel numbering writes from outside. They fall out of date as soon as the element, or for a
// connection any element that it connects, changes; until they are written again they read as invalid.
//
// While a document is in its mark update window, the changes that the writer of marks causes invalidate nothing.
#pragma once

#include "database/Cell.h"
#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"

namespace trabeon {

class SteelMarksCell : public Cell {
public:
    static const PersistentClass<SteelMarksCell, Cell> kClass;

    /// The key of the element itself; a part of a connection has its sub-element key.
    static constexpr int kWholeElement = -1;

    /// The element's marks, or null.
    static const SteelMarksCell* of(const Element& element) { return element.getCell<SteelMarksCell>(); }

    /// Empty for a key without a mark; the invalid-mark text while the marks are out of date.
    AString getMark(int key) const;
    AString getSinglePartMark(int key) const;
    /// The first write after the marks fell out of date starts from no marks at all.
    void setMark(int key, const AString& mark);
    void setSinglePartMark(int key, const AString& mark);
    void removeMark(int key);
    void removeSinglePartMark(int key);
    bool hasAnyMarks() const { return !m_marks.empty() || !m_singlePartMarks.empty(); }
    bool isInvalid() const { return m_invalid; }
    /// Keeps the texts until the next write.
    void invalidate();

    // The mark update window of a document. Windows do not nest: one end closes it.

    static void addDocumentsInMarkUpdateWindow(const ADocument* document);
    static void removeDocumentsInMarkUpdateWindow(const ADocument* document);
    static bool isDocumentInUpdateWindow(const ADocument* document);

    // As a cell

    const ARuntimeClass* getUniqueCellClassVirtual() const override { return &ARuntimeClass::of<SteelMarksCell>(); }
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValue(ElementId paramId) const override;
    bool isParameterModifiable(ElementId paramId) const override;

private:
    void setEntry(Map<int, AString>& marks, ElementId paramId, int key, const AString& mark);
    void removeEntry(Map<int, AString>& marks, int key);
    AString readEntry(const Map<int, AString>& marks, int key) const;

    Map<int, AString> m_marks;
    Map<int, AString> m_singlePartMarks;
    bool m_invalid = false;
};

/// Invalidates the marks of the element, and of every element that a connection connects, after they changed.
class SteelMarksCellInvalidationStep : public RegenStep {
public:
    /// What kind of element carries the marks, which decides what their marks follow.
    enum class ElementKind { Connection = 1, FamilyInstance = 2, FabricatedFamilyInstance = 3, SteelProxy = 4 };

    /// The host learns of the connected elements whose marks the step changes from their pre-touch.
    SteelMarksCellInvalidationStep(const Element& element, ElementKind kind);

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;

private:
    ElementKind m_kind;
};

}  // namespace trabeon
