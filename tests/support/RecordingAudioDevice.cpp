/*
 * Stands in for an audio device by keeping two records: a log of the calls made, in order, and the
 * present state of each open voice. The calls that act on an existing voice are logged first and
 * then applied if that voice is open, so a call on an unknown voice leaves an event and raises a
 * counter but changes no state. Queries about the past read the log, and those about the present
 * read the voices. clear() empties the log alone, and finish() changes a voice without logging.
 */
#include "tests/support/RecordingAudioDevice.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <utility>

namespace testsupport {

namespace {

AudioEvent onVoice(AudioEvent::Kind kind, int voice) {
    AudioEvent event;
    event.kind = kind;
    event.voice = voice;
    return event;
}

}  // namespace

const char* toString(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::OpenVoice: return "OpenVoice";
        case AudioEvent::Kind::CloseVoice: return "CloseVoice";
        case AudioEvent::Kind::Play: return "Play";
        case AudioEvent::Kind::Stop: return "Stop";
        case AudioEvent::Kind::Pause: return "Pause";
        case AudioEvent::Kind::Resume: return "Resume";
        case AudioEvent::Kind::SetVolume: return "SetVolume";
        case AudioEvent::Kind::OneShot: return "OneShot";
    }
    // Reached only by a value outside the enumerators, so a failure message still has something to
    // print.
    return "?";
}

const char* toString(VoiceState state) {
    switch (state) {
        case VoiceState::Closed: return "Closed";
        case VoiceState::Idle: return "Idle";
        case VoiceState::Playing: return "Playing";
        case VoiceState::Paused: return "Paused";
    }
    return "?";
}

// Prints just the fields that matter to the kind: play(1, "song", true, 0.5f) gives "Play(voice 1,
// clip song, loop, volume 0.5)", while a stop gives "Stop(voice 1)".
std::string toString(const AudioEvent& e) {
    std::ostringstream out;
    out << toString(e.kind) << "(voice " << e.voice;
    if (!e.clip.empty()) out << ", clip " << e.clip;
    if (e.kind == AudioEvent::Kind::Play) out << (e.loop ? ", loop" : ", once");
    if (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::SetVolume ||
        e.kind == AudioEvent::Kind::OneShot)
        out << ", volume " << e.volume;
    out << ")";
    return out.str();
}

// GoogleTest finds these overloads by argument type and uses them to print values in failed
// expectations.
void PrintTo(const AudioEvent& event, std::ostream* out) { *out << toString(event); }
void PrintTo(const OneShot& shot, std::ostream* out) {
    *out << "OneShot(" << shot.clip << ", volume " << shot.volume << ")";
}
void PrintTo(VoiceState state, std::ostream* out) { *out << toString(state); }

// With noOutput_ set, the attempt is still logged, with voice -1, and no voice is added. Otherwise
// numbers count upwards and a closed voice's number is not handed out again here, so events in the
// log stay tied to one voice.
int RecordingAudioDevice::openVoice() {
    int voice = -1;
    if (!noOutput_) {
        voice = nextVoice_++;
        voices_[voice] = Voice{};
    }
    record(onVoice(AudioEvent::Kind::OpenVoice, voice));
    return voice;
}

void RecordingAudioDevice::closeVoice(int voice) {
    // Logged before the erase, because record() looks the voice up and would otherwise count every
    // close as a call on an unknown voice.
    record(onVoice(AudioEvent::Kind::CloseVoice, voice));
    if (find(voice)) voices_.erase(voice);
}

void RecordingAudioDevice::play(int voice, const std::string& clip, bool loop, float volume) {
    record({AudioEvent::Kind::Play, voice, clip, loop, volume});
    // Replaces the whole voice, so playing on a paused or busy one starts afresh with the new
    // clip, loop flag and volume.
    if (Voice* v = find(voice)) *v = Voice{VoiceState::Playing, clip, loop, volume};
}

void RecordingAudioDevice::stop(int voice) {
    record(onVoice(AudioEvent::Kind::Stop, voice));
    if (Voice* v = find(voice)) {
        // Loop flag and volume keep their last values; only the state and the clip are reset.
        v->state = VoiceState::Idle;
        v->clip.clear();
    }
}

void RecordingAudioDevice::pause(int voice) {
    record(onVoice(AudioEvent::Kind::Pause, voice));
    // Pausing an idle voice is logged but leaves it idle, so a later resume() cannot start it.
    if (Voice* v = find(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void RecordingAudioDevice::resume(int voice) {
    record(onVoice(AudioEvent::Kind::Resume, voice));
    if (Voice* v = find(voice); v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}

void RecordingAudioDevice::setVolume(int voice, float volume) {
    record({AudioEvent::Kind::SetVolume, voice, {}, false, volume});
    if (Voice* v = find(voice)) v->volume = volume;
}

void RecordingAudioDevice::playOneShot(const std::string& clip, float volume) {
    // A one-shot has no voice of its own; -1 fills the field, and record() does not look it up.
    record({AudioEvent::Kind::OneShot, -1, clip, false, volume});
}

bool RecordingAudioDevice::isPlaying(int voice) const {
    const Voice* v = find(voice);
    // A paused voice counts as playing, since its clip has not ended; voiceState() tells the two
    // apart.
    return v && (v->state == VoiceState::Playing || v->state == VoiceState::Paused);
}

std::vector<AudioEvent> RecordingAudioDevice::events(AudioEvent::Kind kind) const {
    std::vector<AudioEvent> out;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(out),
                 [kind](const AudioEvent& e) { return e.kind == kind; });
    return out;
}

std::vector<OneShot> RecordingAudioDevice::oneShots() const {
    std::vector<OneShot> out;
    for (const AudioEvent& e : events_)
        if (e.kind == AudioEvent::Kind::OneShot) out.push_back({e.clip, e.volume});
    return out;
}

std::optional<AudioEvent> RecordingAudioDevice::lastPlayed(int voice) const {
    // Searches from the newest event back. As it reads the log, it still answers for a voice that
    // has since stopped or closed, but finds nothing from before a clear().
    auto it = std::find_if(events_.rbegin(), events_.rend(), [voice](const AudioEvent& e) {
        return e.kind == AudioEvent::Kind::Play && e.voice == voice;
    });
    if (it == events_.rend()) return std::nullopt;
    return *it;
}

VoiceState RecordingAudioDevice::voiceState(int voice) const {
    const Voice* v = find(voice);
    // A voice that was never opened and one that has been closed look the same here.
    return v ? v->state : VoiceState::Closed;
}

std::string RecordingAudioDevice::clipOn(int voice) const {
    const Voice* v = find(voice);
    return v ? v->clip : std::string();
}

float RecordingAudioDevice::volumeOf(int voice) const {
    const Voice* v = find(voice);
    return v ? v->volume : 0.0f;
}

bool RecordingAudioDevice::loops(int voice) const {
    const Voice* v = find(voice);
    return v && v->loop;
}

int RecordingAudioDevice::openVoiceCount() const { return static_cast<int>(voices_.size()); }

void RecordingAudioDevice::finish(int voice) {
    Voice* v = find(voice);
    // Only a clip playing once can reach its end: a looping, paused or idle voice is left as it
    // is.
    if (!v || v->loop || v->state != VoiceState::Playing) return;
    v->state = VoiceState::Idle;
    v->clip.clear();
}

void RecordingAudioDevice::clear() { events_.clear(); }

// The pointer leads into voices_ itself, so changes through it last; it must not be used once that
// voice is erased.
RecordingAudioDevice::Voice* RecordingAudioDevice::find(int voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const RecordingAudioDevice::Voice* RecordingAudioDevice::find(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void RecordingAudioDevice::record(AudioEvent event) {
    // Opening is exempt because a failed open carries -1, and a one-shot because it has no voice.
    // For the other kinds the check must run while the voice is still in voices_.
    bool namesVoice = event.kind != AudioEvent::Kind::OpenVoice &&
                      event.kind != AudioEvent::Kind::OneShot;
    if (namesVoice && !find(event.voice)) ++unknownVoiceCalls_;
    events_.push_back(std::move(event));
}

}  // namespace testsupport
