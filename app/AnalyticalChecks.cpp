/*
 * Runs whole-model checks on demand, each as a named edit of its own. A shared wrapper refuses to
 * start inside an open transaction, then passes the check's answer back through the edit.
 */
#include "app/AnalyticalChecks.h"

#include "analytical/checks/AnalyticalCheck.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/transactions/UndoMgr.h"
#include "foundation/Exceptions.h"

namespace trabeon {

namespace {

bool runCheck(Project& project, const AString& name, const std::function<bool(ADocument&)>& check) {
    // Tested before the edit starts, because from inside it a transaction would always be open.
    if (project.document().getUndoMgr().inTransaction()) {
        throw InvalidOperationException("The analytical model cannot be checked in the middle of an edit.");
    }
    return project.edit(name, [&] { return check(project.document()); });
}

}  // namespace

bool checkMemberSupports(Project& project) {
    return runCheck(project, "Check member supports", [](ADocument& doc) {
        const bool ran = AnalyticalSupportChecking::checkMemberSupports(&doc, "Checking member supports");
        // Warning counts go to the journal only after a check that ran; otherwise there is nothing
        // to count.
        if (ran) {
            AnalyticalSupportChecking::JrnDataWarningTypeCountFromSupportsCheck(&doc);
        }
        return ran;
    });
}

bool checkAnalyticalConsistency(Project& project) {
    return runCheck(project, "Check analytical consistency", [](ADocument& doc) {
        const bool ran = AnalyticalConsistencyChecking::checkAnalyticalConsistency(&doc);
        if (ran) {
            AnalyticalConsistencyChecking::JrnDataWarningTypeCountFromConsistencyCheck(&doc);
        }
        return ran;
    });
}

void checkAnalyticalOctree(Project& project) {
    // The answer is dropped, as this command reports through the journal.
    runCheck(project, "Check analytical octree",
             [](ADocument& doc) { return DLLAccess_Trabeon::getInstance().checkAnalyticalOctree(doc); });
}

}  // namespace trabeon
