/*
 * Turns connection data into archive bytes and back. Reading mirrors writing value for value, so a
 * change to one side needs the same change on the other. Template shapes are stored in the
 * connection's own frame and moved into the frame of the new members as they are read. Bytes that
 * cannot be read yield an empty result and not an exception.
 */
#include "SteelTemplate.h"

#include "foundation/Exceptions.h"
#include "foundation/persistence/Archive.h"

namespace trabeon::steel_model {
namespace {

// Stores each loop as the corners of its polyline, so curves come back as straight segments. The
// coarse look is not stored.
void writeShape(ArchiveWriter& writer, const SteelShape& shape) {
    writer.beginList(shape.profile.size());
    for (const Owner<CurveLoop>& loop : shape.profile) {
        const Arr<XYZ> corners = polyLineFromCurveLoop(*loop);
        // The length counts numbers and not points: four corners announce 12.
        writer.beginList(corners.size() * 3);
        for (const XYZ& corner : corners) {
            writer.writeReal(corner.x);
            writer.writeReal(corner.y);
            writer.writeReal(corner.z);
        }
    }
    writer.writeReal(shape.extrusion.x);
    writer.writeReal(shape.extrusion.y);
    writer.writeReal(shape.extrusion.z);
}

XYZ readPoint(ArchiveReader& reader) {
    // Separate reads keep to the order x, y, z in which the values were written.
    const double x = reader.readReal();
    const double y = reader.readReal();
    return {x, y, reader.readReal()};
}

SteelShape readShape(ArchiveReader& reader) {
    SteelShape shape;
    const std::size_t loops = reader.beginList();
    for (std::size_t i = 0; i < loops; ++i) {
        const std::size_t values = reader.beginList();
        // A count such as 7 would leave a point without all its coordinates and shift every value
        // read after it.
        if (values % 3 != 0) {
            ArchiveReader::raiseCorruptDataException("A template's outline has a broken point.");
        }
        Arr<XYZ> corners;
        for (std::size_t j = 0; j < values / 3; ++j) {
            corners.push_back(readPoint(reader));
        }
        shape.profile.push_back(std::make_unique<CurveLoop>(CurveLoop::polygon(corners)));
    }
    shape.extrusion = readPoint(reader);
    return shape;
}

// Written first and compared before anything else is read, so a change of layout needs a new
// number here.
constexpr std::int64_t kTemplateFormat = 1;

}  // namespace

AString encodeDetailedParameters(double plateThickness) {
    ArchiveWriter writer;
    writer.writeReal(plateThickness);
    AString bytes;
    writer.finish(bytes);
    return bytes;
}

std::optional<double> decodeDetailedParameters(const AString& bytes) {
    // Empty bytes mean that no parameters were stored, and are answered without starting a reader.
    if (bytes.empty()) {
        return std::nullopt;
    }
    try {
        ArchiveReader reader(bytes);
        const double thickness = reader.readReal();
        reader.finish();
        // The comparison also turns away NaN, so a returned thickness is always above zero.
        return thickness > 0 ? std::optional(thickness) : std::nullopt;
    } catch (const ApplicationException&) {
        return std::nullopt;
    }
}

// Writes the format, the member count and then the parts. The fields of a part go out in the order
// in which `templateParts` reads them.
AString encodeTemplate(const Arr<TemplatePart>& parts, int memberCount) {
    ArchiveWriter writer;
    writer.beginList(3);
    writer.writeInteger(kTemplateFormat);
    writer.writeInteger(memberCount);
    writer.beginList(parts.size());
    for (const TemplatePart& part : parts) {
        writer.beginList(5);
        writer.writeInteger(part.key);
        writer.writeInteger(static_cast<std::int64_t>(part.type));
        writer.writeInteger(part.parentKey);
        writer.writeBool(part.isModifier);
        writeShape(writer, part.shape);
    }
    AString bytes;
    writer.finish(bytes);
    return bytes;
}

Arr<PartRecipe> templateParts(const AString& bytes, const Arr<MemberFrame>& members) {
    Arr<PartRecipe> recipes;
    try {
        ArchiveReader reader(bytes);
        reader.beginListOf(3);
        if (reader.readInteger() != kTemplateFormat) {
            return {};
        }
        const auto memberCount = static_cast<std::size_t>(reader.readInteger(0, INT32_MAX));
        // More members than the template was made for are accepted, fewer are not.
        if (members.size() < memberCount) {
            return {};
        }
        const Trf frame = connectionFrame(members);
        const std::size_t count = reader.beginList();
        for (std::size_t i = 0; i < count; ++i) {
            reader.beginListOf(5);
            PartRecipe recipe;
            // The limits make the reader refuse a key that would not fit, so the cast cannot
            // change its value.
            recipe.key = static_cast<int>(reader.readInteger(INT32_MIN, INT32_MAX));
            const std::int64_t type = reader.readInteger();
            // Checked before the cast, so that no unknown number becomes a part type.
            if (!isValidGeomObjectType(type)) {
                return {};
            }
            recipe.type = static_cast<GeomObjectType>(type);
            recipe.parentKey = static_cast<int>(reader.readInteger(INT32_MIN, INT32_MAX));
            recipe.isModifier = reader.readBool();
            recipe.shape = transformShape(readShape(reader), frame);
            recipes.push_back(std::move(recipe));
        }
        reader.finish();
    } catch (const ApplicationException&) {
        // Parts read before the damage are dropped too: a connection gets its whole template or
        // nothing.
        return {};
    }
    return recipes;
}

}  // namespace trabeon::steel_model
