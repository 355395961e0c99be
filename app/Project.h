// An open document and the everyday commands of its user. Further commands are free functions on a `Project`, with a
// header for each topic.
//
// Each command is one transaction and one undo step, unless it is given inside `edit`. It either takes effect whole,
// with all that follows from it, or throws and leaves the document as it was: ArgumentException for bad input,
// InvalidOperationException for what cannot be done now, `CommandFailed` when an error blocked the commit.
// Lengths are feet and angles radians.
#pragma once

#include <filesystem>
#include <type_traits>

#include "database/ADocument.h"
#include "database/parameters/ParameterValue.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace brelm {
class FormatOptions;
}

namespace trabeon {

class Project {
public:
    /// See `Application` for how to get one.
    explicit Project(Owner<ADocument> document);

    ADocument& document() { return *m_document; }
    const ADocument& document() const { return *m_document; }

    /// Throws ArgumentException when there is no such element or it is of another class.
    template <class T = Element>
    const T& get(ElementId id) const {
        return document().require<T>(id);
    }
    bool contains(ElementId id) const { return document().isElementValid(id); }

    /// Runs `commands` as one transaction named `name`, and answers what they answer. Inside another transaction they
    /// become part of that one, and nothing regenerates until it commits.
    template <class Commands>
    std::invoke_result_t<Commands> edit(const AString& name, Commands&& commands) {
        if constexpr (std::is_void_v<std::invoke_result_t<Commands>>) {
            run(name, std::ref(commands));
        } else {
            std::optional<std::invoke_result_t<Commands>> result;
            run(name, [&] { result = commands(); });
            return std::move(*result);
        }
    }
    /// Like `edit`, but an error that offers a resolution has it run instead of blocking the commit.
    void editResolving(const AString& name, const std::function<void()>& commands);
    /// What the last transaction reported.
    Arr<FailureMessage> messages() const;

    // Parameters

    ParameterValue parameter(ElementId id, ElementId paramId) const;
    void set(ElementId id, ElementId paramId, const ParameterValue& value);
    /// Sets the parameter as if the text were typed in.
    void setText(ElementId id, ElementId paramId, const AString& text);
    /// The texts that other elements hold for a text parameter, as they are offered while these are edited.
    Arr<AString> offeredTexts(const Arr<ElementId>& ids, ElementId paramId) const;
    /// The number format that a format parameter edits, such as that of the lengths a column schedule shows; null for
    /// an element that keeps none. Both throw ArgumentException for a parameter that edits no number format, and the
    /// setter also for an element that keeps none.
    const FormatOptions* format(ElementId id, ElementId paramId) const;
    void setFormat(ElementId id, ElementId paramId, const FormatOptions& format);
    void changeType(ElementId id, ElementId typeId);

    // Moving, copying and deleting

    void move(ElementId id, const XYZ& delta) { move(IdSet{id}, delta); }
    void move(const IdSet& ids, const XYZ& delta);
    /// Turns counter-clockwise, seen from above, about the vertical through `center`.
    void rotate(const IdSet& ids, const XYZ& center, double angle);
    void mirror(const IdSet& ids, const XYZ& pointOnPlane, const XYZ& normal);
    void setPinned(ElementId id, bool pinned);

    ElementId copy(ElementId id, const XYZ& delta);
    /// Answers the copy of each element, and of each that had to be copied along.
    Map<ElementId, ElementId> copy(const IdSet& ids, const XYZ& delta);
    Map<ElementId, ElementId> paste(const Project& source, const IdSet& ids, const XYZ& delta = {});

    /// Deletes the elements and all that cannot live without them, and answers the ids of all.
    IdSet remove(ElementId id) { return remove(IdSet{id}); }
    IdSet remove(const IdSet& ids);

    // History and files

    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    void clearUndoHistory();

    /// A save that fails leaves an earlier file at that path whole. Refused while copying from a link.
    void save(const std::filesystem::path& path) const;

    /// Waits for the user as the program does between commands: the work that waits for idle time runs then.
    void idle();

private:
    void run(const AString& name, const std::function<void()>& commands);

    Owner<ADocument> m_document;
};

}  // namespace trabeon
