#pragma once

#include <chrono>
#include <functional>

namespace db {

// How long Connection::open() and Connection::create() wait for the engine (30 seconds unless
// set). The attachment or creation runs on a thread of its own: when it has not come back by
// then, the call throws a DbError whose message begins with engine::kEngineNoAnswer. An engine
// stuck on a lock of the memory that the computer's Firebird processes share cannot be
// cancelled: the call is left on its thread, which detaches whatever it attaches should the
// engine ever let it go on.
std::chrono::milliseconds engineWait();
void setEngineWait(std::chrono::milliseconds wait);

// How long a call of an open connection to a server (a statement, a fetch, a commit) may be out
// before the watchdog tries the server with a fresh attachment, and then how long between two
// tries (20 seconds unless set); see EngineCallWatch.h. A server that sends nothing back on that
// attachment within engineWait() has the call given up. The system gives up a connection whose
// server has acknowledged nothing at the TCP level for twice this wait (taken when the connection
// attaches), probing it from half this wait without anything received. A slow statement, a long
// commit or a lock wait on a server that answers is never cut.
std::chrono::milliseconds answerWait();
void setAnswerWait(std::chrono::milliseconds wait);

// Attachments and creations of this process that were given up and have not come back.
int engineCallsOut();
// While one is out, ending the process normally would wait on it for ever in the client
// library's own shutdown: this ends the process at once with `status` (std::_Exit, after
// flushing the output). With none out it returns.
void endAtOnceIfEngineCallsOut(int status);

// Called on the thread of every attachment and creation, just before it (an empty function:
// nothing). Tests make the engine "hang" with it.
void setBeforeEngineCall(std::function<void()> hook);

} // namespace db
