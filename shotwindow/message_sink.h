#pragma once
// Where the shot window's calculations show their messages. The window code
// passes a sink that shows the library's message box; tests pass one that
// records the texts. The calculations themselves never open a window.

#include <string_view>

namespace tv {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows a message to the user and returns when it has been dismissed.
    virtual void message(std::string_view text) = 0;
};

// The sink that shows each message in the library's message box.
MessageSink& winmsg_sink();

}  // namespace tv
