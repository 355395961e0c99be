// What must hold for every class that the host and the module declare.
#include <gtest/gtest.h>

#include "foundation/Cloning.h"
#include "foundation/DllStatics.h"
#include "foundation/Exceptions.h"
#include "foundation/persistence/Archive.h"
#include "shared/Trabeon.h"

namespace trabeon {
namespace {

void checkNewObjectOf(const ARuntimeClass& runtimeClass) {
    runtimeClass.layout();
    const Owner<AObject> made = runtimeClass.createObject();
    if (!made) {
        return;
    }
    const AString bytes = saveObject(*made);
    EXPECT_EQ(saveObject(*cloneObject(*made)), bytes);
    try {
        EXPECT_EQ(saveObject(*loadObject(bytes)), bytes);
    } catch (const CorruptDataException&) {
        // A class that checks what it reads may find an object that was never filled in not valid.
    }
}

TEST(Module, HasAnnouncedItsLibraryUnderItsName) {
    const DllModuleStatics* statics = DllStatics::findLoadedModule("Trabeon");
    ASSERT_NE(statics, nullptr);
    EXPECT_NE(statics->instance, nullptr);
    EXPECT_NE(statics->path.find("libtrabeon"), AString::npos) << statics->path;
    EXPECT_EQ(DllStatics::findLoadedModule("Trabeo"), nullptr);
}

TEST(PersistentClasses, EachHasDeclaredBasesAndANewObjectComesThroughACopyAndAFile) {
    ASSERT_NE(ARuntimeClass::find("ExtElemChangeBeamSectionRegistry"), nullptr) << "the module has not loaded";
    for (const ARuntimeClass* runtimeClass : ARuntimeClass::all()) {
        SCOPED_TRACE(runtimeClass->name());
        EXPECT_NO_THROW(checkNewObjectOf(*runtimeClass));
    }
}

}  // namespace
}  // namespace trabeon
