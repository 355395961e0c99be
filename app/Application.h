// Where a program starts: the application makes and opens projects.
#pragma once

#include "app/Project.h"
#include "database/units/UnitTypes.h"

namespace trabeon {

class Application {
public:
    /// The first one in a process tells the modules that the application is ready.
    Application();

    /// An empty project, or a document in which a family is built. The units are those in which its texts show and
    /// read lengths; the commands take feet whatever they are.
    Project newProject(UnitSystem units = UnitSystem::Imperial) const;
    Project newFamilyDocument(UnitSystem units = UnitSystem::Imperial) const;

    /// Throws FileException for a file that is missing, damaged or written by a later version.
    Project open(const std::filesystem::path& path) const;
};

}  // namespace trabeon
