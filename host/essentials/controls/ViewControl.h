// A control is an icon, arrow or handle that a selected element shows. It is made on selecting and removed on
// deselecting, is never saved and is no undo step. Its graphics name a command, which a click on it runs.
//
//     const ControlProvider kFlipControls{"flip", [](const Element& member, const GView&, OwnerArr<Element>& out) {
//         ...
//     }};
//     const ControlCommand kFlip{CoreId::FlipEnds, "Flip ends", [](Element& control, const ControlInput&) {
//         ...
//     }};
#pragma once

#include <optional>

#include "database/Element.h"
#include "geometry/XYZ.h"
#include "graphics/CoreId.h"

namespace brelm {

class GView;

/// A base for controls: it regenerates as a whole after its target, and goes with that and with its view.
class ViewControl : public Element {
public:
    static const PersistentClass<ViewControl, Element> kClass;

    /// The element that it controls.
    ElementId getTargetId() const { return m_targetId; }
    /// -1 for one that any view may show.
    ElementId getDBViewId() const { return m_viewId; }

    ElementId getCategoryId() const override;
    bool isSaved() const override { return false; }
    bool isAtomic() const override { return true; }
    Err regenAtomic() override { return Err::Ok; }
    void getParentsAtomic(Arr<Atom>& parents) const override;
    bool usePretouchAsStepDidNothingCriterionAtomic() const override { return false; }
    void addDeletionParents(DeletionParents& parents) const override;

protected:
    ViewControl() = default;
    ViewControl(ADocument& doc, ElementId targetId, ElementId viewId = {})
        : Element(doc), m_targetId(targetId), m_viewId(viewId) {}

private:
    ElementId m_targetId;
    ElementId m_viewId;
};

/// A static object that makes controls for selected elements. Providers are asked in the order of their names.
class ControlProvider {
public:
    using Function = std::function<void(const Element& selected, const GView& view, OwnerArr<Element>& controls)>;

    ControlProvider(const AString& name, Function function);

    static OwnerArr<Element> createControls(const Element& selected, const GView& view);
};

/// What the user does to a control beyond clicking it.
struct ControlInput {
    /// Where a handle is dragged to.
    std::optional<XYZ> point;
    /// What is typed into a text.
    std::optional<AString> text;

    // These throw ArgumentException when it was not given.
    const XYZ& requirePoint() const;
    const AString& requireText() const;
};

/// A static object that says what a command of a control does.
class ControlCommand {
public:
    /// Runs inside a transaction, and throws to refuse.
    using Function = std::function<void(Element& control, const ControlInput& input)>;
    /// For a command that controls of several classes share: whether this is the one for the control.
    using Test = std::function<bool(const Element& control)>;

    ControlCommand(CoreId id, AString undoText, Function function, Test appliesTo = {});
    ControlCommand(const ControlCommand&) = delete;
    ControlCommand& operator=(const ControlCommand&) = delete;

    /// Null when nothing serves that command for the control.
    static const ControlCommand* find(CoreId id, const Element& control);

    const AString& getUndoText() const { return m_undoText; }
    void run(Element& control, const ControlInput& input) const { m_function(control, input); }

private:
    AString m_undoText;
    Function m_function;
    Test m_appliesTo;
};

}  // namespace brelm
