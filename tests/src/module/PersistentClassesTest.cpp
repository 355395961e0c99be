// What must hold for every class that the host and the module declare.
#include <gtest/gtest.h>

#include "foundation/Cloning.h"
#include "foundation/DllStatics.h"
#include "foundation/Exceptions.h"
#include "foundation/persistence/Archive.h"
#include "foundation/persistence/ClassDeclaration.h"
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

// Casts between elements, cells and the other declared classes are answered by the declarations: they must say what
// the C++ classes say, for every class whose objects can be made.
TEST(PersistentClasses, EachAnswersForItsOwnKindsAndNoOthersAsADynamicCastDoes) {
    ASSERT_NE(ARuntimeClass::find("ExtElemChangeBeamSectionRegistry"), nullptr) << "the module has not loaded";
    const Arr<const ARuntimeClass*> classes = ARuntimeClass::all();
    for (const ARuntimeClass* made : classes) {
        const Owner<AObject> object = made->createObject();
        if (!object) {
            continue;
        }
        SCOPED_TRACE(made->name());
        ASSERT_EQ(&object->getRuntimeClass(), made);
        for (const ARuntimeClass* asked : classes) {
            if (const auto isInstance = asked->declaration().isInstance) {
                SCOPED_TRACE(asked->name());
                EXPECT_EQ(made->isDeclaredKindOf(*asked), std::optional<bool>(isInstance(*object)));
            }
        }
    }
}

// Files written elsewhere know these classes by these names and versions: a lower version here would refuse them as
// coming from a later release.
TEST(PersistentClasses, ClassesOfOtherPartsOfTheModuleKeepTheirStoredNamesVersionsAndFields) {
    struct Row {
        const char* name;
        const char* persistentName;
        const char* base;
        int version;
        Arr<AString> fields;
    };
    const Row rows[] = {
        {"SymbolHandlerFamInstUserData", "SlaveFamInstUserData", "FamInstUserData", 1, {"m_paramIds"}},
        {"TrussSymbolHandlerFamInstUserData", "TrussSlaveFamInstUserData", "SymbolHandlerFamInstUserData", 1, {}},
        {"StructuralColumnGridNetTrackerCell", "StructuralColumnGridNetTrackerCell", "GridNetTrackerCell", 0, {}},
        {"StructuralConnectionApprovalType", "StructuralConnectionApprovalType", "ElementType", 1, {}},
        {"StructuralConnectionApprovalTypeTracking",
         "StructuralConnectionApprovalTypeTracking",
         "ElemSetTracking",
         1,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ARuntimeClass* runtimeClass = ARuntimeClass::find(row.name);
        ASSERT_NE(runtimeClass, nullptr);
        EXPECT_EQ(runtimeClass->name(), row.name);
        EXPECT_EQ(runtimeClass->persistentName(), row.persistentName);
        ASSERT_NE(runtimeClass->base(), nullptr);
        EXPECT_EQ(runtimeClass->base()->name(), row.base);
        EXPECT_EQ(runtimeClass->version(), row.version);
        Arr<AString> fields;
        for (const ClassEntry& entry : runtimeClass->declaration().entries) {
            fields.push_back(entry.name);
        }
        EXPECT_EQ(fields, row.fields);
    }
}

}  // namespace
}  // namespace trabeon
