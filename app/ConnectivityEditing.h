// Commands of the structural connectivity edit mode, in which the ends of beams and braces are moved on the members
// that they are joined to. From the start to the finish or the cancel, all is one undo step.
//
// The mode needs the switch DebugModes::EnableLocationLineOffsetting. Each command throws InvalidOperationException
// when it does not fit the mode's state, or the mode refuses it.
#pragma once

#include "app/Project.h"

namespace trabeon {

/// On one end of a beam or brace, or with the invalid id on the whole document. Shows the cardinal lines of the first
/// member joined at the end.
void startConnectivityEdit(Project& project, ElementId memberId = {}, int end = 0);
/// The next frame of reference for the active end.
void toggleConnectivityReference(Project& project);
/// Makes another member end the active one, which must be joined to something; its frame of reference starts at the
/// first member joined there.
void setConnectivityActiveEnd(Project& project, ElementId memberId, int end);
/// Ends the mode and keeps all that was done in it, as one undo step. A failure leaves the mode on, as it was.
void finishConnectivityEdit(Project& project);
/// Undoes all that was done in the mode. A failure as the edits are taken back, one by one from the last, leaves the
/// mode on, with those not yet taken back and the rest to be redone; cancelling again takes them all back.
void cancelConnectivityEdit(Project& project);
bool isInConnectivityEdit(const Project& project);

}  // namespace trabeon
