// The search for rings of supports that the user asks for. Unlike the one that follows an edit it also finds the rings
// that lie below a member and do not pass through it.

#include <algorithm>

#include "analytical/checks/AnalyticalWarnings.h"
#include "analytical/checks/SupportChains.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/supports/MemberSupports.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

namespace {

/// A depth-first walk through best supporters, which meets each member once.
class SupportCycleSearch {
public:
    SupportCycleSearch(const ADocument& doc, int* count, ProgressNotifier* notifier)
        : m_doc(doc), m_count(count), m_notifier(notifier) {}

    /// Appends the rings that the member leads to, of any size.
    Err getSupportCycles(ElementId id, Arr<IdSet>& cycles) {
        const Element* element = m_doc.getElement(id);
        if (!element || m_path.size() > kMaxDepth) {
            return Err::Ok;
        }
        if (const auto met = std::ranges::find(m_path, id); met != m_path.end()) {
            cycles.emplace_back(met, m_path.end());
            return Err::Ok;
        }
        if (!m_visited.insert(id).second) {
            return Err::Ok;
        }
        if (failed(reportProgress())) {
            return Err::Cancelled;
        }

        m_path.push_back(id);
        for (const ElementId supporter : restsOnGround(*element) ? IdSet{} : getBestSupporters(m_doc, id)) {
            if (failed(getSupportCycles(supporter, cycles))) {
                return Err::Cancelled;
            }
        }
        m_path.pop_back();
        return Err::Ok;
    }

private:
    static constexpr std::size_t kMaxDepth = 7;
    static constexpr int kMembersPerReport = 10;

    Err reportProgress() {
        return m_count && m_notifier && ++*m_count % kMembersPerReport == 0 ? m_notifier->SetPos(*m_count) : Err::Ok;
    }

    const ADocument& m_doc;
    int* m_count;
    ProgressNotifier* m_notifier;
    IdSet m_visited;
    /// From the member at which the walk began, down.
    Arr<ElementId> m_path;
};

}  // namespace

Err AnalyticalSupportTracker::checkSupportCycle(const IdSet& members, int* count, ProgressNotifier* notifier) {
    SupportCycleSearch search(getDocument(), count, notifier);
    for (const ElementId id : members) {
        Arr<IdSet> cycles;
        if (failed(search.getSupportCycles(id, cycles))) {
            return Err::Cancelled;
        }
        for (IdSet& cycle : cycles) {
            if (cycle.size() >= kSmallestSupportCycle) {
                AnalyticalSupportCycleWarning(std::move(cycle)).updateWarning(getDocument(), true);
            }
        }
    }
    return Err::Ok;
}

}  // namespace trabeon
