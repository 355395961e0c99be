/*
 * Defines the failures that families and their instances can report, each with an id, a severity
 * and the key of its text. The table of texts supplies the words for those keys, so a key must be
 * spelled alike in both places. Some definitions also offer deletion as a way out.
 */
#include "families/FamilyFailures.h"

#include "foundation/Resources.h"

namespace brelm {

namespace {

// The `%s` in the first text takes the type's name, which whoever posts that failure must supply.
const ResourceTable kFamilyFailureTexts{
    {"IDS_CANNOT_MAKE_TYPE", "The dimensions of type \"%s\" make no solid."},
    {"IDS_CANNOT_MAKE_MEMBER", "The member has no length or is bent too tightly."},
    {"IDS_COLUMN_TOO_SHORT", "The top of the column must lie above its base."},
    {"IDS_COLUMN_MISSES_TARGET", "The column no longer meets what it was attached to, and has been detached."},
    {"IDS_END_REFERENCE_REMOVED", "The member's end can no longer be cut back from the face that it referred to."},
};

}  // namespace

const FailureDefinition FamilyFailures::CannotMakeType{"6B0F6C0E-51B7-4C0B-9E54-3D1A7F20C101", FailureSeverity::error,
                                                       "IDS_CANNOT_MAKE_TYPE"};
// Offers to delete the elements, unlike the failure of a type above.
const FailureDefinition FamilyFailures::CannotMakeMember{"6B0F6C0E-51B7-4C0B-9E54-3D1A7F20C102", FailureSeverity::error,
                                                         "IDS_CANNOT_MAKE_MEMBER", OfferedResolution::deleteElements()};
const FailureDefinition FamilyFailures::ColumnTooShort{"6B0F6C0E-51B7-4C0B-9E54-3D1A7F20C103", FailureSeverity::error,
                                                       "IDS_COLUMN_TOO_SHORT", OfferedResolution::deleteElements()};
const FailureDefinition FamilyFailures::ColumnMissesTarget{"6B0F6C0E-51B7-4C0B-9E54-3D1A7F20C104",
                                                           FailureSeverity::warning, "IDS_COLUMN_MISSES_TARGET"};
// This and the next definition share one text and differ in id and severity, so rewording it
// changes both the warning and the error.
const FailureDefinition FamilyFailures::EndReferenceRemovedWarning{
    "6B0F6C0E-51B7-4C0B-9E54-3D1A7F20C105", FailureSeverity::warning, "IDS_END_REFERENCE_REMOVED"};
const FailureDefinition FamilyFailures::EndReferenceRemovedError{"6B0F6C0E-51B7-4C0B-9E54-3D1A7F20C106",
                                                                 FailureSeverity::error, "IDS_END_REFERENCE_REMOVED"};

}  // namespace brelm
