/*
 * Forwards work plane queries to the one function that was handed in, and answers the invalid id
 * while there is none.
 */
#include "database/parameters/WorkPlaneLookup.h"

namespace brelm {

namespace {

WorkPlaneLookup g_workPlaneLookup = nullptr;

}  // namespace

void setWorkPlaneLookup(WorkPlaneLookup lookup) {
    g_workPlaneLookup = lookup;
}

ElementId findWorkPlaneId(const Element& element) {
    return g_workPlaneLookup ? g_workPlaneLookup(element) : ElementId{};
}

}  // namespace brelm
