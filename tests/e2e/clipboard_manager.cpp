// A minimal clipboard manager for the real-window tests, on the display of $DISPLAY.
//
// Usage: kelvora_clipboard_manager READY_FILE
//
// It owns the CLIPBOARD_MANAGER selection and creates READY_FILE once it does. A program
// that leaves while it owns the CLIPBOARD asks it to convert CLIPBOARD_MANAGER to
// SAVE_TARGETS; it then takes the CLIPBOARD's text (UTF8_STRING) from that program,
// answers, and serves the text as the CLIPBOARD's owner from then on, so that another
// program still reads it after the first one has gone. It runs until it is stopped or the
// display closes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <xcb/xcb.h>

namespace {

template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPointer<Reply> owned(Reply* reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

class ClipboardManager {
public:
    explicit ClipboardManager(xcb_connection_t* connection);

    bool ownManagerSelection();
    // Answers the requests to the selections it owns until the display closes.
    void serve();

private:
    xcb_atom_t atom(std::string_view name) const;
    void answer(const xcb_selection_request_event_t& request);
    bool saveClipboardOf(xcb_window_t leavingOwner);
    std::optional<std::string> convertClipboardToText();
    bool putClipboardText(const xcb_selection_request_event_t& request, xcb_atom_t property);
    void notify(const xcb_selection_request_event_t& request, xcb_atom_t property);
    xcb_window_t ownerOf(xcb_atom_t selection) const;

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    xcb_atom_t m_clipboard;
    xcb_atom_t m_manager;
    xcb_atom_t m_saveTargets;
    xcb_atom_t m_targets;
    xcb_atom_t m_utf8String;
    xcb_atom_t m_transfer;
    std::optional<std::string> m_savedText;
};

ClipboardManager::ClipboardManager(xcb_connection_t* connection)
    : m_connection(connection), m_window(xcb_generate_id(connection))
{
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    m_clipboard = atom("CLIPBOARD");
    m_manager = atom("CLIPBOARD_MANAGER");
    m_saveTargets = atom("SAVE_TARGETS");
    m_targets = atom("TARGETS");
    m_utf8String = atom("UTF8_STRING");
    m_transfer = atom("KELVORA_CLIPBOARD_TRANSFER");
}

xcb_atom_t ClipboardManager::atom(std::string_view name) const
{
    const auto reply = owned(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t ClipboardManager::ownerOf(xcb_atom_t selection) const
{
    const auto reply = owned(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, selection), nullptr));
    return reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
}

bool ClipboardManager::ownManagerSelection()
{
    xcb_set_selection_owner(m_connection, m_window, m_manager, XCB_CURRENT_TIME);
    return ownerOf(m_manager) == m_window;
}

void ClipboardManager::serve()
{
    while (auto event = owned(xcb_wait_for_event(m_connection))) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST) {
            answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event.get()));
        } else if (type == XCB_SELECTION_CLEAR) {
            // Another program has put something on the clipboard.
            const auto& clear = *reinterpret_cast<const xcb_selection_clear_event_t*>(event.get());
            if (clear.selection == m_clipboard)
                m_savedText.reset();
        }
    }
}

void ClipboardManager::answer(const xcb_selection_request_event_t& request)
{
    // Clients older than the current conventions name no property: the target stands in.
    const xcb_atom_t property =
        request.property == XCB_ATOM_NONE ? request.target : request.property;
    bool done = false;
    if (request.selection == m_manager && request.target == m_saveTargets)
        done = saveClipboardOf(request.requestor);
    else if (request.selection == m_clipboard && m_savedText)
        done = putClipboardText(request, property);
    notify(request, done ? property : xcb_atom_t(XCB_ATOM_NONE));
    if (request.selection == m_manager && done) {
        // The text is kept: from now on the manager serves it in the leaving owner's place.
        xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }
}

bool ClipboardManager::saveClipboardOf(xcb_window_t leavingOwner)
{
    if (ownerOf(m_clipboard) != leavingOwner)
        return false;
    m_savedText = convertClipboardToText();
    return m_savedText.has_value();
}

// Asks the CLIPBOARD's owner for its text and waits for it; the other events that arrive
// meanwhile need no answer from a manager that is saving.
std::optional<std::string> ClipboardManager::convertClipboardToText()
{
    xcb_convert_selection(m_connection, m_window, m_clipboard, m_utf8String, m_transfer,
                          XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    while (auto event = owned(xcb_wait_for_event(m_connection))) {
        if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
            continue;
        const auto& notified = *reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
        if (notified.requestor != m_window || notified.selection != m_clipboard)
            continue;
        if (notified.property == XCB_ATOM_NONE)
            return std::nullopt;
        const auto property = owned(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 1, m_window, m_transfer,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                                   nullptr));
        if (!property || property->type != m_utf8String || property->format != 8)
            return std::nullopt;
        return std::string(static_cast<const char*>(xcb_get_property_value(property.get())),
                           size_t(xcb_get_property_value_length(property.get())));
    }
    return std::nullopt;
}

bool ClipboardManager::putClipboardText(const xcb_selection_request_event_t& request,
                                        xcb_atom_t property)
{
    if (request.target == m_targets) {
        const xcb_atom_t targets[] = {m_targets, m_utf8String};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            XCB_ATOM_ATOM, 32, 2, targets);
        return true;
    }
    if (request.target != m_utf8String)
        return false;
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                        m_utf8String, 8, uint32_t(m_savedText->size()), m_savedText->data());
    return true;
}

void ClipboardManager::notify(const xcb_selection_request_event_t& request, xcb_atom_t property)
{
    // The server copies 32 bytes of every event sent, more than the notification holds.
    union {
        xcb_selection_notify_event_t notification;
        char bytes[32];
    } event{};
    event.notification.response_type = XCB_SELECTION_NOTIFY;
    event.notification.time = request.time;
    event.notification.requestor = request.requestor;
    event.notification.selection = request.selection;
    event.notification.target = request.target;
    event.notification.property = property;
    xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, event.bytes);
    xcb_flush(m_connection);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s READY_FILE\n", argv[0]);
        return EXIT_FAILURE;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        xcb_disconnect(connection);
        return EXIT_FAILURE;
    }
    ClipboardManager manager(connection);
    const char* failure = !manager.ownManagerSelection() ? "cannot take CLIPBOARD_MANAGER"
                          : !std::ofstream(argv[1])      ? "cannot create the ready file"
                                                         : nullptr;
    if (failure)
        std::fprintf(stderr, "%s: %s\n", argv[0], failure);
    else
        manager.serve();
    xcb_disconnect(connection);
    return failure ? EXIT_FAILURE : EXIT_SUCCESS;
}
