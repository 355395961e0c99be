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
    /// Like `edit`, but an error that offers a resolution has it run instead of blocking the commit. An error without
    /// one still throws `CommandFailed`.
    void editResolving(const AString& name, const std::function<void()>& commands);
    /// What the last transaction reported, warnings included; empty after one that reported nothing.
    Arr<FailureMessage> messages() const;

    // Parameters

    /// The element's value of the parameter, lengths in feet and angles in radians; empty for a parameter that it does
    /// not have. Throws ArgumentException for a missing element.
    ParameterValue parameter(ElementId id, ElementId paramId) const;
    /// Throws ArgumentException for a missing element, a parameter that it does not have or that is read-only, and a
    /// value of the wrong kind or one that the element refuses.
    void set(ElementId id, ElementId paramId, const ParameterValue& value);
    /// Sets the parameter as if the text were typed in, read in the document's units; an empty text empties it. Throws
    /// as `set` does, and ArgumentException for a text that cannot be read.
    void setText(ElementId id, ElementId paramId, const AString& text);
    /// The texts that other elements hold for a text parameter, as they are offered while these are edited.
    Arr<AString> offeredTexts(const Arr<ElementId>& ids, ElementId paramId) const;
    /// The number format that a format parameter edits, such as that of the lengths a column schedule shows; null for
    /// an element that keeps none. Both throw ArgumentException for a parameter that edits no number format, and the
    /// setter also for an element that keeps none.
    const FormatOptions* format(ElementId id, ElementId paramId) const;
    void setFormat(ElementId id, ElementId paramId, const FormatOptions& format);
    /// Gives the element another type. Throws ArgumentException for a missing element or type, or a type that it
    /// cannot take.
    void changeType(ElementId id, ElementId typeId);

    // Moving, copying and deleting

    /// Moves the elements by `delta`, in feet; what is joined or attached to them follows. Throws ArgumentException
    /// for a missing element, a pinned one or one that cannot move that way.
    void move(ElementId id, const XYZ& delta) { move(IdSet{id}, delta); }
    void move(const IdSet& ids, const XYZ& delta);
    /// Turns by `angle`, in radians, counter-clockwise seen from above, about the vertical through `center`. Throws as
    /// `move` does.
    void rotate(const IdSet& ids, const XYZ& center, double angle);
    /// Reflects the elements in the plane through the point with that normal. Throws ArgumentException for a normal of
    /// no length, and as `move` does.
    void mirror(const IdSet& ids, const XYZ& pointOnPlane, const XYZ& normal);
    /// A pinned element refuses to be moved until it is unpinned.
    void setPinned(ElementId id, bool pinned);

    /// Copies the elements, moved by `delta` in feet, and answers the copy of each, and of each that had to be copied
    /// along. Throws ArgumentException for a missing element or one that cannot be copied.
    ElementId copy(ElementId id, const XYZ& delta);
    Map<ElementId, ElementId> copy(const IdSet& ids, const XYZ& delta);
    /// Copies elements of another project into this one, as `copy` does. Throws as `copy` does, and
    /// InvalidOperationException when the pasted elements cannot be regenerated.
    Map<ElementId, ElementId> paste(const Project& source, const IdSet& ids, const XYZ& delta = {});

    /// Deletes the elements and all that cannot live without them, and answers the ids of all. Throws
    /// ArgumentException for a missing element or one that cannot be deleted, with the reason.
    IdSet remove(ElementId id) { return remove(IdSet{id}); }
    IdSet remove(const IdSet& ids);

    // History and files

    /// False inside a transaction, and when the list is empty.
    bool canUndo() const;
    bool canRedo() const;
    /// Takes back or does again the last committed command whole. Throws InvalidOperationException when `canUndo` or
    /// `canRedo` is false.
    void undo();
    void redo();
    /// Forgets all that can be undone or redone. Throws InvalidOperationException inside a transaction.
    void clearUndoHistory();

    /// Writes the document to the file. A save that fails leaves an earlier file at that path whole and throws
    /// FileException. Throws InvalidOperationException inside a transaction, in an edit mode or while copying from a
    /// link.
    void save(const std::filesystem::path& path) const;

    /// Waits for the user as the program does between commands: the work that waits for idle time runs then.
    void idle();

private:
    void run(const AString& name, const std::function<void()>& commands);

    Owner<ADocument> m_document;
};

}  // namespace trabeon
