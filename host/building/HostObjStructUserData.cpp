/*
 * Leads from the structural data back to the element that owns it, and gives an element fresh data
 * of its own kind.
 */
#include "building/HostObjStructUserData.h"

#include "building/HostObj.h"
#include "foundation/Exceptions.h"
#include "foundation/PersistentClass.h"

namespace brelm {

const PersistentClass<HostObjStructUserData, ElementPart> HostObjStructUserData::kClass{"HostObjStructUserData"};

HostObj& HostObjStructUserData::getHostObj() const {
    auto* hostObj = dynamic_cast<HostObj*>(getElement());
    if (!hostObj) {
        throw InvalidOperationException("The structural data belongs to no wall, floor or foundation.");
    }
    return *hostObj;
}

// A friend of HostObj, because makeStructUserData is protected there.
void createHostObjStructUserData(HostObj& hostObj) {
    hostObj.setHostObjStructUserData(hostObj.makeStructUserData());
}

}  // namespace brelm
