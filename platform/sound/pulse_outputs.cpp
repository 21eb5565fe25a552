#include "platform/sound/pulse_outputs.h"

#include <QDeadlineTimer>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>

namespace platform {
namespace {

struct SinkCount {
    int sinks = 0;
    bool listed = false;
};

void CountSink(pa_context*, const pa_sink_info* info, int eol, void* data)
{
    auto* count = static_cast<SinkCount*>(data);
    if (eol > 0)
        count->listed = true;
    else if (eol == 0 && info)
        ++count->sinks;
}

} // namespace

bool PulseListsASink(int waitMs)
{
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop) return false;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "pelloway");
    bool answer = false;
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const QDeadlineTimer deadline(waitMs);
        SinkCount count;
        pa_operation* listing = nullptr;
        while (!deadline.hasExpired()) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state)) break;
            if (state == PA_CONTEXT_READY && !listing) {
                listing = pa_context_get_sink_info_list(context, CountSink, &count);
                if (!listing) break;
            }
            if (listing && pa_operation_get_state(listing) != PA_OPERATION_RUNNING) {
                answer = count.listed && count.sinks > 0;
                break;
            }
            // One round of the loop, woken by the server or at the deadline.
            if (pa_mainloop_prepare(loop, int(deadline.remainingTime()) * 1000) < 0 || pa_mainloop_poll(loop) < 0 ||
                pa_mainloop_dispatch(loop) < 0)
                break;
        }
        if (listing) {
            pa_operation_cancel(listing);
            pa_operation_unref(listing);
        }
        pa_context_disconnect(context);
    }
    if (context) pa_context_unref(context);
    pa_mainloop_free(loop);
    return answer;
}

} // namespace platform
