/*
 * Wraps the annotation classes in commands that work in two stages: views, hosts, types and points
 * are resolved and checked first, then the document is changed inside a named `project.edit`. One
 * helper turns a view id into the view that receives the annotation, another turns a tagged
 * reference into a model element, which may lie in a linked document. The creating commands answer
 * ids, which later commands take to add a host to a tag, drag its leader or rewrite a note.
 */
#include "app/Annotations.h"

#include "app/Families.h"
#include "database/ElementType.h"
#include "database/copying/Copying.h"
#include "database/links/LinkedDocumentSource.h"
#include "essentials/annotation/SpotElevation.h"
#include "essentials/annotation/TextNote.h"
#include "essentials/controls/ModScope.h"
#include "essentials/views/DBView.h"
#include "foundation/Exceptions.h"

namespace trabeon {

namespace {

// The reference decides which document is searched, so the element returned need not belong to
// `doc`; its coordinates are then those of its own document. A missing element, a type and a
// view-specific element all end in the same exception.
const Element& requireTagged(const ADocument& doc, const TaggedRef& host) {
    const Element* element = getElementFromCorrectDocument(doc, host.element);
    if (!element || element->isKindOf(ElementType::kClass) || element->isViewSpecific()) {
        throw ArgumentException("host", "There is no such element in the model.");
    }
    return *element;
}

/// What is put into a dependent view belongs to its primary view.
const DBView& requireAnnotatedView(const Project& project, ElementId viewId) {
    // The template check is made on the view that was asked for, before the step to its primary
    // view.
    const DBView& view = project.get<DBView>(viewId);
    if (view.isTemplate()) {
        throw ArgumentException("viewId", "A view template holds no annotations.");
    }
    // A valid primary view id is what marks a view as dependent. Callers take the id of the view
    // returned here, not the one they were given.
    return view.getPrimaryViewId().isValid() ? project.get<DBView>(view.getPrimaryViewId()) : view;
}

}  // namespace

ElementId addTagType(Project& project, ElementId taggedCategoryId, const AString& familyName,
                     const Arr<ParamFormatting>& label) {
    FamilyDefinition definition;
    definition.name = familyName;
    // The family gets the category of the tags, not that of the tagged elements. An invalid id
    // means that there is no such tag category, and is caught before anything is added.
    definition.categoryId = getTagCategoryId(taggedCategoryId);
    if (!definition.categoryId.isValid()) {
        throw ArgumentException("taggedCategoryId", "Elements of this category have no tags.");
    }
    return project.edit("Add tag family", [&] {
        ADocument& doc = project.document();
        // The definition is moved from, so it must not be read after this line. The order matters:
        // the label and the type below both need the id of the family.
        const ElementId familyId = addFamily(project, std::move(definition));
        doc.addElement(std::make_unique<TagNote>(doc, familyId, label));
        return addType(project, familyId, "Standard");
    });
}

ElementId addTag(Project& project, ElementId viewId, const TaggedRef& host, const std::optional<XYZ>& head,
                 ElementId typeId) {
    ADocument& doc = project.document();
    const DBView& view = requireAnnotatedView(project, viewId);
    const Element& element = requireTagged(doc, host);
    // A type given by the caller wins; otherwise the loaded tag for the category of the host
    // decides, and that lookup may come back with an invalid id.
    const ElementId chosenId = typeId.isValid() ? typeId : getFamTagId(doc, element.getCategoryId());
    if (!chosenId.isValid()) {
        throw InvalidOperationException("No tag is loaded for elements of this category.");
    }
    // Made for a looked-up type as well as for a given one. Two things must hold together: the
    // category is one of annotations, and the type belongs to a symbol family. An annotation type
    // without such a family is refused.
    if (const ElementType& type = project.get<ElementType>(chosenId);
        getCategoryClass(type.getCategoryId()) != CategoryClass::Annotation || !type.getSymbolFamilyId().isValid()) {
        throw ArgumentException("typeId", "The type is not that of a tag.");
    }
    // A given head is already in this model's coordinates and is used as it is. The default one is
    // worked out beside the element, in the coordinates of the element's document, and must go
    // through the link's transform. For a link moved by (100, 0, 0), a default head at (5, 2, 0)
    // lands at (105, 2, 0); without the transform the tag would stand 100 feet away from its host.
    const XYZ position =
        head ? *head
             : getLinkTrf(doc, host.element).transformPoint(getDefaultTagHeadPos(view, element, host.subelementKey));
    if (!position.isFinite()) {
        throw ArgumentException("head", "The point must be given by finite numbers.");
    }
    return project.edit("Tag", [&] {
        return doc.addElement(std::make_unique<IndependentTag>(doc, view.getId(), host, position, chosenId)).getId();
    });
}

void addToTag(Project& project, ElementId tagId, const TaggedRef& host) {
    const Element& element = requireTagged(project.document(), host);
    // A tag stands for elements of one category: a span symbol for floors, a beam system's tag for beam systems.
    if (const Element* first = project.get<IndependentTag>(tagId).getConstFirstTaggedElement();
        first && first->getCategoryId() != element.getCategoryId()) {
        // Reached only when the tag yields a first element. When it yields none there is nothing
        // to compare with, and a host of any category is let through.
        throw ArgumentException("host", "The tag stands for elements of another category.");
    }
    // The tag was only read for the check above; the change goes through `require` inside the
    // edit.
    project.edit("Add to tag", [&] { project.document().require<IndependentTag>(tagId).addTaggedElement(host); });
}

Map<ElementId, ElementId> copyToView(Project& project, const IdSet& ids, ElementId fromViewId, ElementId toViewId) {
    requireAnnotatedView(project, fromViewId);
    requireAnnotatedView(project, toViewId);
    ADocument& doc = project.document();
    return project.edit("Copy to view", [&] {
        // Source and target are the same document. The replacement puts the second view's id where
        // the originals refer to the first, which is how the copies come to stand in the other
        // view.
        return copyElements(doc, ids, doc, {.replacements = {{fromViewId, toViewId}}, .keepReferences = true});
    });
}

void setTagLeaderEnd(Project& project, ElementId tagId, const XYZ& point) {
    project.edit("Drag leader", [&] {
        IndependentTag& tag = project.document().require<IndependentTag>(tagId);
        // The leader end is set for one reference, so a tag with several hosts has it set for the
        // front one. A tag without keys passes a default `TaggedRef`, as calling `front()` on an
        // empty container is undefined.
        tag.setLeaderEnd(tag.getReferenceIdKeys().empty() ? TaggedRef() : tag.getReferenceIdKeys().front(), point);
    });
}

ElementId addDimension(Project& project, ElementId viewId, const Arr<GeomRef>& refs, const XYZ& linePoint) {
    const DBView& view = requireAnnotatedView(project, viewId);
    return project.edit("Dimension",
                        [&] { return LinearDim::create(project.document(), view, refs, linePoint).getId(); });
}

ElementId addArcLengthDimension(Project& project, ElementId viewId, const GeomRef& arc, const GeomRef& from,
                                const GeomRef& to) {
    const DBView& view = requireAnnotatedView(project, viewId);
    return project.edit("Dimension",
                        [&] { return ArcLengthDim::create(project.document(), view, arc, from, to).getId(); });
}

ElementId addSpotElevation(Project& project, ElementId viewId, const GeomRef& ref, const XYZ& point) {
    const DBView& view = requireAnnotatedView(project, viewId);
    return project.edit("Spot elevation",
                        [&] { return SpotElevation::create(project.document(), view, ref, point).getId(); });
}

ElementId addSpotElevationOnMember(Project& project, ElementId viewId, ElementId memberId, const XYZ& point,
                                   SpotElevationLocation location) {
    const DBView& view = requireAnnotatedView(project, viewId);
    return project.edit("Spot elevation", [&] {
        // `createOnMember` takes the location as a plain number, so the numeric values of the
        // `SpotElevationLocation` enumerators count here.
        return SpotElevation::createOnMember(project.document(), view, memberId, point, static_cast<int>(location))
            .getId();
    });
}

IdSet alignAnnotations(Project& project, ElementId viewId, const Arr<ElementId>& ids, AlignEdge edge) {
    const DBView& view = requireAnnotatedView(project, viewId);
    return project.edit("Align annotations", [&] {
        // The scope has a name so that it lasts until the lambda returns; an unnamed temporary
        // would end before the alignment starts. It takes the ids as a set, while the alignment
        // itself gets the caller's list.
        const CommandModScope scope(project.document(), IdSet(ids.begin(), ids.end()));
        // The qualifier picks the function that does the work, which bears the same name as this
        // command.
        return brelm::alignAnnotations(project.document(), view, ids, edge);
    });
}

ElementId addTextNote(Project& project, ElementId viewId, const AString& text, const XYZ& position, double paperWidth) {
    const DBView& view = requireAnnotatedView(project, viewId);
    // Checked before the edit, so a bad point starts no step.
    if (!position.isFinite()) {
        throw ArgumentException("position", "The point must be given by finite numbers.");
    }
    ADocument& doc = project.document();
    return project.edit("Text note", [&] {
        return doc.addElement(std::make_unique<TextNote>(doc, view.getId(), text, position, paperWidth)).getId();
    });
}

void setTextNoteText(Project& project, ElementId noteId, const AString& text) {
    project.edit("Edit text", [&] { project.document().require<TextNote>(noteId).setText(text); });
}

Arr<double> measure(const Project& project, ElementId dimensionId) {
    // Spot elevations are read through `Dimension` too. Nothing changes, so no edit is opened.
    return project.get<Dimension>(dimensionId).getValues();
}

}  // namespace trabeon
