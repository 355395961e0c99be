// How the trim and extend tool sees an element along a curve: the curve that it measures, whether it may change the
// element, and what it undoes before it moves an end. A module gives its elements adapters of their own.
#pragma once

#include "database/Element.h"
#include "geometry/curves/GCurve.h"

namespace brelm {

class TrimExtendAdapter {
public:
    virtual ~TrimExtendAdapter() = default;

    /// Null for an element that has no curve.
    virtual Owner<GCurve> createGCurve() const = 0;
    virtual bool allowElementForTrimExtend() const = 0;
    /// Called before the end moves.
    virtual Err unjoinForTrimExtend(int end) = 0;
};

/// For any element that a curve drives.
class CurveDrivenElementTrimExtendAdapter : public TrimExtendAdapter {
public:
    explicit CurveDrivenElementTrimExtendAdapter(Element& element) : m_element(element), m_writable(&element) {}
    /// One that only reads the element.
    explicit CurveDrivenElementTrimExtendAdapter(const Element& element) : m_element(element) {}

    const Element& getElement() const { return m_element; }
    /// Null for an adapter that only reads the element.
    Element* getElementForWrite() const { return m_writable; }
    Owner<GCurve> createGCurve() const override;
    /// An element that is not pinned.
    bool allowElementForTrimExtend() const override;
    /// Frees the end from what it is joined to. Err::BadArguments for an adapter that only reads the element.
    Err unjoinForTrimExtend(int end) override;

private:
    const Element& m_element;
    Element* m_writable = nullptr;
};

/// The curve that the tool measures an element along which it only reads, such as a boundary: its adapter's, or its
/// location curve. Null for an element that has neither.
Owner<GCurve> getTrimExtendCurve(const Element& element);

/// Moves the end of the element onto the boundary, shortening or lengthening it, where the element's curve, taken
/// beyond its ends, meets the boundary nearest to that end. Err::NothingToDo where they do not meet, Err::BadArguments
/// for an element that cannot be trimmed.
Err trimOrExtendToBoundary(Element& element, int end, const GCurve& boundary);

}  // namespace brelm
