/*
 * Recognises a window manager's close message by comparing a raw X11 event with two atoms, which
 * are looked up on the first client message that gets that far and then kept.
 */
#include "platform/closerequest.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace closerequest {
namespace {

// The 1 asks only for an atom that exists already, so none is created; a missing atom or a failed
// request gives XCB_ATOM_NONE.
xcb_atom_t existingAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
    std::free(reply); // NOLINT(cppcoreguidelines-no-malloc): xcb allocates its replies.
    return atom;
}

struct Atoms
{
    xcb_atom_t protocols = XCB_ATOM_NONE;
    xcb_atom_t deleteWindow = XCB_ATOM_NONE;
};

// The toolkit has made both atoms before any window exists; a program has
// one X connection, so they are looked up once.
const Atoms& atoms(xcb_connection_t* connection)
{
    static const Atoms known { existingAtom(connection, "WM_PROTOCOLS"),
        existingAtom(connection, "WM_DELETE_WINDOW") };
    return known;
}

} // namespace

bool isCloseRequest(const QByteArray& eventType, const void* message)
{
    if (eventType != "xcb_generic_event_t" || message == nullptr)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event that another client sent, so it is masked off before the
    // type is compared.
    if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* clientMessage = static_cast<const xcb_client_message_event_t*>(message);
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Only format 32 makes data32 the valid view of the message's data.
    if (clientMessage->format != 32 || x11 == nullptr)
        return false;
    const Atoms& known = atoms(x11->connection());
    // The check against XCB_ATOM_NONE keeps a failed lookup from matching a message of type 0.
    return clientMessage->type == known.protocols && known.protocols != XCB_ATOM_NONE
        && clientMessage->data.data32[0] == known.deleteWindow;
}

} // namespace closerequest
