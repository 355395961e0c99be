// Sharing a project among several users through a central model file.
//
// The project becomes the central's first version. Each user then works in a local copy of the central, and
// synchronises now and then: what others have saved to the central since comes into the copy, and the copy's own work
// goes to the central. Where the copy and the central changed the same element, the copy's version stays only if the
// copy has checked that element out; otherwise the central's does, and the synchronisation warns of it.
//
// What is refused below throws InvalidOperationException; a file that cannot be read or written throws FileException.
#pragma once

#include <filesystem>

#include "app/Project.h"
#include "database/failures/FailureMessage.h"

namespace trabeon {

/// Saves the project as the central model at `path`. Refused inside a transaction or an edit mode, for a family
/// document, for a project that is shared already, and while another user changes the central.
void makeCentral(Project& project, const std::filesystem::path& path);
/// A project of its own, made from the central and knowing where it lies. Throws FileException when the file cannot be
/// read, and InvalidOperationException for a file that is no central model.
Project createLocalCopy(const std::filesystem::path& centralPath);
/// Takes the central's news into the local copy and saves the result as the central, and hands back what the copy had
/// checked out. Clears the undo list. Refused for a project that is no local copy, inside a transaction, a transaction
/// group or an edit mode, while another user synchronises, and when the versions cannot be merged; the copy is then as
/// it was.
/// Answers the warnings, which `Project::messages` also gives: among them one for each element that the copy changed
/// or deleted without having it checked out and that comes back as another user left it.
Arr<FailureMessage> synchronise(Project& project);
/// Checks the elements out to this copy until it next synchronises: its versions of them stay where it and the central
/// both changed them, and the other copies see them as another user's from their next synchronisation on. Undoing it
/// takes it back from what this copy shows, not from the central, which holds it until then all the same. Refused for
/// an element that another user has checked out, for one that another user changed or deleted since this copy last
/// synchronised (synchronise first), for a project that is not shared, inside a transaction, a transaction group or an
/// edit mode, and while another user synchronises.
void checkOut(Project& project, const IdSet& ids);

}  // namespace trabeon
