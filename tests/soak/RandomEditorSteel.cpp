// The random editor's commands of steel fabrication: connections and their members, custom connections, the parts of
// steel elements, sketched steel objects and marks, and the dialogs of an add-in that define holes and change the
// ranges and parameters of connections; and the openings, voids and joined solids that cut members.
#include <algorithm>
#include <iterator>
#include <limits>

#include "addins/steel_model/SteelModel.h"
#include "app/CustomConnections.h"
#include "app/Members.h"
#include "app/Openings.h"
#include "app/SteelConnections.h"
#include "app/SteelMarks.h"
#include "app/SteelParts.h"
#include "app/SteelProxies.h"
#include "app/SteelServices.h"
#include "connections/StructuralConnectionHandler.h"
#include "database/helpers/SubelementHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/SteelModelManager.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"
#include "soak/CommandText.h"
#include "soak/RandomEditor.h"
#include "steel/InputMemberId.h"
#include "steel/SteelProxyElement.h"
#include "steel/StructuralConnectionCustomEditModeMgr.h"
#include "support/SteelServers.h"

namespace trabeon {
namespace {

/// The outline through the corners, closed.
void drawOutline(SketchEditor& sketch, const Arr<XYZ>& corners) {
    // The modulo closes the loop: of four corners, the last curve runs from corner 3 back to
    // corner 0. With no corners the loop is never entered, so nothing is divided by zero.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        sketch.addCurve(GLine(corners[i], corners[(i + 1) % corners.size()]));
    }
}

// A project whose document has no mode manager counts as not editing. The custom connection
// command asks this again after each stage, as the mode can end inside a call.
bool editingCustomConnection(const Project& project) {
    const auto* mode = StructuralConnectionCustomEditModeMgr::getStructConnectionCustomEditModeMgr(&project.document());
    return mode && mode->inConnectionEditMode();
}

}  // namespace

// Records the id while its handler still exists, because parametersOfDeletedConnectionCommand
// later needs ids that once named a connection. The id returned may name nothing, so callers that
// need a real connection test it with contains().
ElementId RandomEditor::someConnection() {
    const ElementId connection = someOfCategory(CategoryId::structuralConnections);
    if (m_project.document().get<StructuralConnectionHandler>(connection)) {
        m_connectionsSeen.insert(connection);
    }
    return connection;
}

// Gathers the parts of all connections and of two drawn members, then picks one evenly. If both
// draws give the same member, its parts are listed twice and are twice as likely. The result is
// empty when no candidate has a part that can be picked.
std::optional<Pick> RandomEditor::somePart() {
    Arr<Pick> parts;
    Arr<ElementId> owners = m_project.document().getIdsOfCategory(CategoryId::structuralConnections);
    for (const ElementId id : {someMember(), someMember()}) {
        owners.push_back(id);
    }
    for (const ElementId id : owners) {
        const Element* element = m_project.document().getElement(id);
        // Both steps can come to nothing: a drawn id may have no element, and an element may have
        // no helper. Either way the key loop below runs over an empty array.
        const Owner<SubelementHelper> helper = element ? SubelementHelper::createHelper(*element) : nullptr;
        for (const int key : helper ? helper->getSubelements() : Arr<int>{}) {
            if (const Owner<Pick> pick = helper->getSubelementPick(key)) {
                parts.push_back(*pick);
            }
        }
    }
    if (parts.empty()) {
        return std::nullopt;
    }
    return parts[number(0, static_cast<int>(parts.size()) - 1)];
}

// A key does not tell what kind of part it names, so each key of the framing and columns is turned
// into a fabrication id, and the steel model is asked for the object behind it. Only objects of
// type holes are kept. The result is a snapshot, to be taken again after a command that adds
// holes.
Arr<SubelementId> RandomEditor::holes() {
    ADocument& doc = m_project.document();
    Arr<SubelementId> found;
    for (const ElementId category : {CategoryId::structuralFraming, CategoryId::structuralColumns}) {
        for (const ElementId id : doc.getIdsOfCategory(category)) {
            const Element* element = doc.getElement(id);
            const Owner<SubelementHelper> helper = element ? SubelementHelper::createHelper(*element) : nullptr;
            for (const int key : helper ? helper->getSubelements() : Arr<int>{}) {
                const InputMemberId part{id, key};
                const Owner<ISteelElement> object =
                    SteelModelManager::getInstance().getObject(doc, part.toFabricationUniqueId(doc));
                // The model may keep no object for a part, so the pointer is tested before its
                // type is read.
                if (object && object->getObjectType() == GeomObjectType::holes) {
                    found.push_back({id, key});
                }
            }
        }
    }
    return found;
}

// Prefers a connection that the steel model knows, told by a valid fabrication id for the
// connection itself (key -1). The last resort is someConnection(), so the result may still be a
// generic connection or name nothing, and callers test it with contains().
ElementId RandomEditor::someFabricatedConnection() {
    ADocument& doc = m_project.document();
    Arr<ElementId> fabricated;
    for (const ElementId id : doc.getIdsOfCategory(CategoryId::structuralConnections)) {
        if (doc.get<StructuralConnectionHandler>(id) && InputMemberId(id, -1).toFabricationUniqueId(doc).isValid()) {
            fabricated.push_back(id);
        }
    }
    // When fabricated connections exist, 80% of calls use one, 10% place a new clip if a column
    // and a beam are there, and 10% take any connection. When none exist, the last two have even
    // odds.
    if (!fabricated.empty() && chance(0.8)) {
        const ElementId connection = anyOf(fabricated);
        m_connectionsSeen.insert(connection);
        return connection;
    }
    // Most connections are generic, and the model keeps no object of them; now and then one is detailed for the
    // dialog.
    const ElementId column = someOfCategory(CategoryId::structuralColumns);
    const ElementId beam = someFraming();
    if (chance(0.5) && m_project.contains(column) && m_project.contains(beam)) {
        log(formatString("placeConnection(%s, %s, a clip)", text(column), text(beam)));
        const Arr<ElementId> types = loadConnectionTypes(m_project, {steel_model::ConnectionTypeIds::clip});
        const ElementId connection = placeConnection(m_project, Arr<ElementId>{column, beam}, types.front());
        m_connectionsSeen.insert(connection);
        return connection;
    }
    return someConnection();
}

// Sets up the service for the next dialog and returns the words that tell the log which setup was
// drawn. Call it before the command that opens the dialog. The enumerator's value is the index
// into kSteelDialogServices, so the two must keep the same order.
AString RandomEditor::serveSteelDialog(SteelDialog dialog) {
    const ExternalServiceId& service = kSteelDialogServices[static_cast<int>(dialog)];
    // Servers of earlier commands would otherwise remain registered and could answer in place of
    // the one drawn now.
    ExternalServiceRegistry::removeServers(service);
    // Of the ten equal draws, 0 leaves the service without a server, 1 gives one that refuses, 2
    // gives one that throws, and 3 to 9 give one that works.
    const int kind = number(0, 9);
    if (kind == 0) {
        return "no server";
    }
    // For kind 2, works stays true and the message is set as well, so the failure comes after the
    // server has done its work and the command has to cope with a change already made.
    const Presented presented{.works = kind != 1,
                              .throws = kind == 2 ? "The window was closed." : "",
                              .answer = false,
                              .holeScale = chance(0.5) ? 0.5 : 1.5};
    switch (dialog) {
        // The server gets m_handed to note the object it is given; runSteelDialog reads the same
        // list afterwards.
        case SteelDialog::hole: addSteelServer<HoleServer>(m_handed, presented); break;
        case SteelDialog::ranges: addSteelServer<RangesServer>(m_handed, presented); break;
        case SteelDialog::parameters: addSteelServer<ParametersServer>(m_handed, presented);
    }
    return kind == 1 ? "a server that refuses" : kind == 2 ? "a server that fails once it has worked" : "a server";
}

// Runs a dialog command that is expected to reach its server. The line is logged first, so it is
// there even if the command throws. An answer of false becomes Declined, and an exception passes
// straight through; in both cases the check of the handed object is skipped.
void RandomEditor::runSteelDialog(const AString& line, const GUIDvalue& handed, const std::function<bool()>& command) {
    log(line);
    const std::size_t before = m_handed.size();
    if (!command()) {
        throw Declined{};
    }
    // Success means exactly one new entry, and the right one: with 4 entries before, there must be
    // 5 after, the last equal to handed. The size is compared first, so back() is never called on
    // an empty list. A mismatch is kept in m_fault rather than thrown.
    if (m_handed.size() != before + 1 || m_handed.back() != handed) {
        m_fault = "the server was not handed the object of what the command named";
    }
}

// Works on a hole that exists, sketching one first if need be. If there is no hole and no beam to
// put one in, it ends without logging anything.
void RandomEditor::defineHoleCommand() {
    Arr<SubelementId> found = holes();
    const ElementId member = someFraming();
    // With no holes yet, one is sketched whenever the beam exists; with some present, one more is
    // added about one time in five, so that their number grows slowly.
    if ((found.empty() || chance(0.2)) && m_project.contains(member)) {
        // A square hole through the middle of a beam.
        const XYZ at = m_project.get(member).getBoundingBox().center();
        // The side is 0.25 or 0.5. The centre of the beam's box is the first corner, and the
        // square extends from there in +x and +y.
        const double size = 0.25 * number(1, 2);
        const Arr<XYZ> corners{at, at + XYZ{size, 0, 0}, at + XYZ{size, size, 0}, at + XYZ{0, size, 0}};
        log(formatString("sketchSteelObject(hole, {%s}, square at %s of %g)", text(member), text(at), size));
        sketchSteelObject(m_project, GeomObjectType::holes, {member}, Plane(kZAxis, at),
                          [&](SketchEditor& sketch) { drawOutline(sketch, corners); });
        // The list from before the sketch does not hold the new hole, and may be empty, so it is
        // read again.
        found = holes();
    }
    // Commands on what is not there are given on purpose elsewhere.
    if (found.empty()) {
        return;
    }
    const SubelementId hole = found[number(0, static_cast<int>(found.size()) - 1)];
    const AString server = serveSteelDialog(SteelDialog::hole);
    // The expected id is built from the same element and key that the command gets, so the check
    // in runSteelDialog compares what was named with what the server received.
    const GUIDvalue handed =
        InputMemberId(hole.elementId, hole.subelementKey).toFabricationUniqueId(m_project.document());
    runSteelDialog(formatString("defineHole(part %d of %s, %s)", hole.subelementKey, text(hole.elementId), server),
                   handed, [&] { return defineHole(m_project, hole); });
}

void RandomEditor::connectionRangesCommand() {
    const ElementId connection = someFabricatedConnection();
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(connection)) {
        return;
    }
    const AString server = serveSteelDialog(SteelDialog::ranges);
    // Key -1 names the connection itself rather than one of its parts, so the connection's own
    // object is the one expected at the server.
    const GUIDvalue handed = InputMemberId(connection, -1).toFabricationUniqueId(m_project.document());
    // The address of m_window serves as the window. This command needs one; the call with a null
    // window is among the bad input below.
    runSteelDialog(formatString("modifyConnectionRanges(%s, a window, %s)", text(connection), server), handed,
                   [&] { return modifyConnectionRanges(m_project, connection, &m_window); });
}

void RandomEditor::connectionParametersCommand() {
    const ElementId connection = someFabricatedConnection();
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(connection)) {
        return;
    }
    const AString server = serveSteelDialog(SteelDialog::parameters);
    // Unlike the ranges dialog, this one is also given without a window as an ordinary command, so
    // null is no bad input here.
    void* window = chance(0.5) ? &m_window : nullptr;
    const GUIDvalue handed = InputMemberId(connection, -1).toFabricationUniqueId(m_project.document());
    runSteelDialog(formatString("modifyConnectionParameters(%s, %s, %s)", text(connection),
                                window ? "a window" : "no window", server),
                   handed, [&] { return modifyConnectionParameters(m_project, connection, window); });
}

// Makes one of five changes with even odds. The member is drawn without regard to the connection,
// so an added one may already belong to it and a removed one may not.
void RandomEditor::connectionMembersCommand() {
    const ElementId connection = someConnection();
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(connection)) {
        return;
    }
    const ElementId member = someMember();
    switch (number(0, 4)) {
        case 0:
            log(formatString("addConnectionMembers(%s, {%s})", text(connection), text(member)));
            addConnectionMembers(m_project, connection, {member});
            break;
        case 1:
            log(formatString("removeConnectionMembers(%s, {%s})", text(connection), text(member)));
            removeConnectionMembers(m_project, connection, {member});
            break;
        case 2: {
            const IdSet offered = offeredConnectionTypes(m_project, {connection});
            // If no type is offered, the drawn id is invalid. The line is still logged, but
            // nothing is chosen.
            const ElementId type = anyOf(Arr<ElementId>(offered.begin(), offered.end()));
            log(formatString("chooseConnectionType({%s}, %s)", text(connection), text(type)));
            if (type.isValid()) {
                chooseConnectionType(m_project, {connection}, type);
            }
            break;
        }
        case 3: {
            // The members in the reverse order.
            Arr<int> order(m_project.get<StructuralConnectionHandler>(connection).getInputMemberIds().size());
            // Each place gets the index counted from the end: three members give {2, 1, 0}. Since
            // i stays below the size, the unsigned subtraction cannot wrap.
            for (std::size_t i = 0; i < order.size(); ++i) {
                order[i] = static_cast<int>(order.size() - 1 - i);
            }
            log(formatString("orderConnectionMembers(%s, reversed)", text(connection)));
            orderConnectionMembers(m_project, connection, order);
            break;
        }
        default:
            log(formatString("breakConnections({%s})", text(connection)));
            breakConnections(m_project, {connection});
    }
}

// Enters the custom edit mode, makes up to two changes there, then finishes or cancels. Whichever
// way it ends, by return or by exception, leaveMode runs once the mode has been started, so that
// later commands do not begin inside it.
void RandomEditor::customConnectionCommand() {
    const Arr<ElementId> connections = m_project.document().getIdsOfCategory(CategoryId::structuralConnections);
    const ElementId connection = anyOf(connections);
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(connection)) {
        return;
    }
    Err started = Err::Failed;
    if (chance(0.6)) {
        // A second draw of the same connection folds into the set, so the command starts from one
        // or two connections.
        IdSet ids{connection, anyOf(connections)};
        const AString name = "Custom " + std::to_string(++m_serial);
        log(formatString("startCustomConnection(%s, %s)", text(ids), name));
        started = startCustomConnection(m_project, ids, name);
    } else {
        // Only a custom connection has parts to edit; the mode on another builds a template for a type that cannot
        // keep one, as its debug warning says.
        Arr<ElementId> custom = connections;
        std::erase_if(custom, [&](ElementId id) { return !m_project.get<StructuralConnectionHandler>(id).isCustom(); });
        const ElementId edited = anyOf(custom);
        log(formatString("editCustomConnection(%s)", text(edited)));
        // No custom connection exists, so there is nothing to edit. The attempt remains in the
        // log.
        if (!edited.isValid()) {
            return;
        }
        started = editCustomConnection(m_project, edited);
    }
    // What follows works inside the mode, so it goes on only if the mode was started.
    if (started != Err::Ok) {
        return;
    }
    // Asks the document anew at each call instead of keeping an answer, because finishing or
    // cancelling changes it.
    const auto inMode = [&] { return editingCustomConnection(m_project); };
    const auto cancel = [&] { cancelCustomConnection(m_project); };
    try {
        // The count is drawn once, as the loop starts, and gives 0, 1 or 2 changes.
        for (int changes = number(0, 2); changes > 0; --changes) {
            // The component is a whole member or a whole connection, never a single part. It need
            // not be in the custom connection, so a removal may name something that was not added.
            const InputMemberId component(chance(0.5) ? someMember() : someConnection(), InputMemberId::kWholeElement);
            if (chance(0.5)) {
                log(formatString("addCustomConnectionComponents({%s})", text(component.getElementId())));
                addCustomConnectionComponents(m_project, {component});
            } else {
                log(formatString("removeCustomConnectionComponents({%s})", text(component.getElementId())));
                removeCustomConnectionComponents(m_project, {component});
            }
            if (chance(0.25)) {
                undoInsideMode(inMode);
            }
        }
        // Drawn before it is known whether finish will be called, so the draw is used up either
        // way. A confirmed finish comes in 64% of runs (0.8 times 0.8).
        const bool confirmed = chance(0.8);
        if (chance(0.8)) {
            log(formatString("finishCustomConnection(confirmed %d)", confirmed));
            finishCustomConnection(m_project, [&](const AString&) { return confirmed; });
        }
        // The mode is still on if finishing was skipped, or if it returned without ending the
        // mode; then the command cancels.
        if (inMode()) {
            log("cancelCustomConnection");
            cancel();
        }
    } catch (...) {
        // The mode is left before the exception goes on, and the bare throw passes on the same
        // exception, so the caller sees the first failure.
        leaveMode(inMode, cancel);
        throw;
    }
    // A cancel that answers that it failed keeps the mode on, as one that throws does.
    leaveMode(inMode, cancel);
}

// Applies one of four commands to a drawn part: delete it, set its mark, write marks, or number it
// together with other elements.
void RandomEditor::steelPartCommand() {
    const std::optional<Pick> part = somePart();
    // Commands on what is not there are given on purpose elsewhere.
    if (!part) {
        return;
    }
    const ElementId owner = part->getElementId();
    switch (number(0, 3)) {
        case 0:
            log(formatString("deletePart(a part of %s)", text(owner)));
            deletePart(m_project, *part);
            break;
        case 1: {
            const AString mark = "M" + std::to_string(++m_serial);
            log(formatString("setPartParameter(a part of %s, mark, %s)", text(owner), mark));
            setPartParameter(m_project, {*part}, ParamId::mark, ParameterValue(mark));
            break;
        }
        case 2: {
            const ElementId member = someMember();
            log(formatString("writeMarks(a part of %s, %s)", text(owner), text(member)));
            // About three in ten marks are empty, to cover writing no text. The serial goes up
            // only when a mark is made from it.
            Arr<SteelMarkEntry> marks{{*part, chance(0.3) ? AString() : "P" + std::to_string(++m_serial)}};
            if (m_project.contains(member)) {
                // A whole member, picked by its id alone, goes in beside the part, so one call
                // handles both kinds of entry.
                marks.push_back({Pick(member), "B" + std::to_string(++m_serial), chance(0.5)});
            }
            writeMarks(m_project, marks);
            break;
        }
        default: {
            IdSet ids{owner};
            // Invalid draws are left out, and a member that is already the owner folds into the
            // set, so one to three elements are numbered.
            for (const ElementId id : {someMember(), someConnection()}) {
                if (id.isValid()) {
                    ids.insert(id);
                }
            }
            log(formatString("numberElementsAndParts(%s)", text(ids)));
            numberElementsAndParts(m_project, ids);
        }
    }
}

// Sketches a new steel object, cuts a member, or reshapes a proxy or a part. All cases share one
// square, drawn up front, whose side runs from 0.5 to 2 in steps of 0.5.
void RandomEditor::steelObjectCommand() {
    const Arr<ElementId> proxies = m_project.document().getIdsOfClass(SteelProxyElement::kClass);
    const double z = levelElevation();
    const XYZ corner = pointAt(z) + XYZ{0.5, 0.5, 0};
    const double size = 0.5 * number(1, 4);
    const Arr<XYZ> corners{corner, corner + XYZ{size, 0, 0}, corner + XYZ{size, size, 0}, corner + XYZ{0, size, 0}};
    const auto square = [&](SketchEditor& sketch) { drawOutline(sketch, corners); };
    switch (number(0, 3)) {
        case 0: {
            // The empty member list in the call below makes this an object of its own, while the
            // next case names the member to be cut. The log gives the type as its number.
            const auto type = chance(0.7) ? GeomObjectType::plate : GeomObjectType::shearStuds;
            log(formatString("sketchSteelObject(%d, {}, square at %s of %g)", int(type), text(corner), size));
            sketchSteelObject(m_project, type, {}, Plane(kZAxis, corner), square);
            break;
        }
        case 1: {
            const ElementId member = someOfCategory(CategoryId::structuralFraming);
            const auto type = chance(0.6) ? GeomObjectType::holes : GeomObjectType::contourCut;
            log(formatString("sketchSteelObject(%d, {%s}, square at %s of %g)", int(type), text(member), text(corner),
                             size));
            // The line above is logged even when no framing member was found; only the command is
            // skipped.
            if (m_project.contains(member)) {
                sketchSteelObject(m_project, type, {member}, Plane(kZAxis, corner), square);
            }
            break;
        }
        case 2: {
            const ElementId proxy = anyOf(proxies);
            log(formatString("reshapeSteelObject(%s, square at %s of %g)", text(proxy), text(corner), size));
            if (m_project.contains(proxy)) {
                reshapeSteelObject(m_project, proxy, [&](SketchEditor& sketch) {
                    // The old curves go first, so that the square replaces the outline instead of
                    // being drawn beside it.
                    for (const ElementId id : sketch.getSketch().getElems()) {
                        sketch.removeCurve(id);
                    }
                    drawOutline(sketch, corners);
                });
            }
            break;
        }
        default: {
            const std::optional<Pick> part = somePart();
            // Without a part the log shows an invalid id and nothing is reshaped.
            log(formatString("reshapeSteelPart(a part of %s, square at %s of %g)",
                             text(part ? part->getElementId() : ElementId{}), text(corner), size));
            if (part) {
                reshapeSteelPart(m_project, *part, square);
            }
        }
    }
}

// Cuts, builds on or joins a framing member. The points are taken from the centre of its bounding
// box, so they follow the member wherever earlier commands have moved it.
void RandomEditor::openingCommand() {
    const ElementId member = someOfCategory(CategoryId::structuralFraming);
    // Commands on what is not there are given on purpose elsewhere.
    if (!m_project.contains(member)) {
        return;
    }
    switch (number(0, 3)) {
        case 0: {
            const XYZ direction = chance(0.5) ? -kYAxis : kZAxis;
            const GeomRef face(pickFace(m_project, member, direction));
            const XYZ at = m_project.get<Element>(member).getBoundingBox().center();
            // The outline is tilted: its low edge is at y -0.5 and z -0.2, its high edge at y 0.5
            // and z 0.2. It thus has an area from both directions, 1 by 1 seen along z and 1 by
            // 0.4 seen along y, where a level one would shrink to a line.
            const Arr<XYZ> corners{at + XYZ{-0.5, -0.5, -0.2}, at + XYZ{0.5, -0.5, -0.2}, at + XYZ{0.5, 0.5, 0.2},
                                   at + XYZ{-0.5, 0.5, 0.2}};
            log(formatString("addOpening(%s, face toward %s, around %s)", text(member), text(direction), text(at)));
            addOpening(m_project, member, face, corners);
            break;
        }
        case 1: {
            const GeomRef face(pickFace(m_project, member, kZAxis));
            const XYZ at = m_project.get<Element>(member).getBoundingBox().center();
            const Arr<XYZ> corners{at + XYZ{-1, -1, 0}, at + XYZ{1, -1, 0}, at + XYZ{1, 1, 0}, at + XYZ{-1, 1, 0}};
            log(formatString("modelInPlace(on top of %s, around %s)", text(member), text(at)));
            modelInPlace(m_project, m_types.inPlace, face, corners, 0.5);
            break;
        }
        case 2: {
            const XYZ at = m_project.get<Element>(member).getBoundingBox().center();
            // Drawn ahead of the edit, so that the log line can already tell whether the cut is
            // taken back.
            const bool undone = chance(0.3);
            log(formatString("cutWithVoid(%s, a void at %s)%s", text(member), text(at), undone ? " and uncut" : ""));
            // The cutter is placed, used and perhaps released in one edit, so the three steps
            // belong to a single change of the project.
            m_project.edit("Void", [&] {
                const ElementId cutter = placeInstance(m_project, m_types.cutter, at);
                cutWithVoid(m_project, member, cutter);
                if (undone) {
                    uncutWithVoid(m_project, member, cutter);
                }
            });
            break;
        }
        default: {
            const ElementId other = chance(0.5) ? someOfCategory(CategoryId::floors) : someMember();
            log(formatString("joinGeometry(%s, %s)", text(member), text(other)));
            joinGeometry(m_project, member, other);
        }
    }
}

// Bad input

void RandomEditor::deleteWholeElementAsPartCommand() {
    const ElementId member = someMember();
    log(formatString("deletePart(the whole of %s)", text(member)));
    // A Pick made from the id alone names the element and no part of it, which is what makes this
    // bad input for deletePart.
    deletePart(m_project, Pick(member));
}

void RandomEditor::defineNoHoleCommand() {
    // A plate or bolts of a connection, a member itself, or a part that the member does not have, whose object the
    // service finds in the member's.
    const std::optional<Pick> part = somePart();
    const Element* owner = part ? m_project.document().getElement(part->getElementId()) : nullptr;
    const Owner<SubelementHelper> helper = owner ? SubelementHelper::createHelper(*owner) : nullptr;
    // To begin with, the name is a member itself (-1) or a key taken as one it does not have
    // (999). If a part was found, it takes their place in about 60% of runs.
    SubelementId named{someMember(), chance(0.5) ? -1 : 999};
    if (helper && chance(0.6)) {
        named = {part->getElementId(), helper->getSubelementKey(*part)};
    }
    const ADocument& doc = m_project.document();
    // The drawn part may happen to be a hole, so its object is looked up first. If it is one, the
    // key becomes -1 and the command names the owner instead.
    const Owner<ISteelElement> object = SteelModelManager::getInstance().getObject(
        m_project.document(), InputMemberId(named.elementId, named.subelementKey).toFabricationUniqueId(doc));
    // Holes are defined on purpose elsewhere; the member itself is none.
    if (object && object->getObjectType() == GeomObjectType::holes) {
        named.subelementKey = -1;
    }
    const AString server = serveSteelDialog(SteelDialog::hole);
    log(formatString("defineHole(part %d of %s, which is no hole, %s)", named.subelementKey, text(named.elementId),
                     server));
    // Called directly rather than through runSteelDialog, since no object is expected at the
    // server and there is nothing to compare.
    if (!defineHole(m_project, named)) {
        throw Declined{};
    }
}

void RandomEditor::connectionRangesWithoutWindowCommand() {
    const ElementId connection = someConnection();
    // A server is set up here too, so the missing window is tried with each of the service's
    // setups.
    const AString server = serveSteelDialog(SteelDialog::ranges);
    log(formatString("modifyConnectionRanges(%s, no window, %s)", text(connection), server));
    if (!modifyConnectionRanges(m_project, connection, nullptr)) {
        throw Declined{};
    }
}

void RandomEditor::parametersOfDeletedConnectionCommand() {
    Arr<ElementId> deleted;
    // Keeps the recorded connections that the project no longer has. What counts is the present
    // state: an id that is back in the project is left out.
    std::ranges::copy_if(m_connectionsSeen, std::back_inserter(deleted),
                         [&](ElementId id) { return !m_project.contains(id); });
    // Without one, an id that no element had.
    const ElementId connection = deleted.empty() ? ElementId{std::numeric_limits<std::int32_t>::max()} : anyOf(deleted);
    const AString server = serveSteelDialog(SteelDialog::parameters);
    log(formatString("modifyConnectionParameters(%s, which is deleted, %s)", text(connection), server));
    if (!modifyConnectionParameters(m_project, connection, chance(0.5) ? &m_window : nullptr)) {
        throw Declined{};
    }
}

// Draws two sides at a right angle, from the corner to 2 along x and then 2 along y. Nothing leads
// back to the corner, so the outline stays open.
void RandomEditor::openOutlineObjectCommand() {
    const XYZ corner = pointAt(levelElevation());
    log(formatString("sketchSteelObject(plate, an open outline at %s)", text(corner)));
    sketchSteelObject(m_project, GeomObjectType::plate, {}, Plane(kZAxis, corner), [&](SketchEditor& sketch) {
        sketch.addCurve(GLine(corner, corner + XYZ{2, 0, 0}));
        sketch.addCurve(GLine(corner + XYZ{2, 0, 0}, corner + XYZ{2, 2, 0}));
    });
}

}  // namespace trabeon
