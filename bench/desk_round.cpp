/*
 * Plays one round of the desk in a single terminal session: start the runner, wait for its first
 * screen to settle, press Enter, wait for the child's marker and for the screen to settle again.
 * Both figures end at the last byte received, not at the moment the pause was noticed, so the
 * quiet time is not counted in them. A failure before the first screen gives a note and no
 * figures; a later one keeps the first figure.
 */
#include "desk_round.h"

#include <filesystem>
#include <fstream>

#include "contenders.h"
#include "session_loop.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr const char* child_marker = "desk-child-exit";

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh drive C: with C:\MENU holding the desk's three files; returns C:\MENU.
fs::path lay_out_desk(const fs::path& scratch) {
  const fs::path drive = scratch / "desk" / "c";
  const fs::path menu = drive / "MENU";
  fs::remove_all(scratch / "desk");
  fs::create_directories(menu);
  write_file(menu / "menu.bat",
             "@echo off\r\nkoyomi\r\nif errorlevel 1 goto end\r\nmenuwork\r\n:end\r\n");
  write_file(menu / "menu_at.cfg", "Desk\r\nC:\\MENU\r\n.\r\nmenu\r\nmenu.def\r\n");
  // The doubled backslash leaves \n as two characters in the file, for printf to turn into the
  // line end when the slot's command runs.
  write_file(menu / "menu.def",
             std::string("#01\r\n Child\r\nprintf '") + child_marker + "\\n'\r\n");
  return menu;
}

// True once output has come and then paused for `quiet`, after `after`.
bool settled_after(const PtySession& session, Clock::time_point after, Clock::time_point now,
                   const RoundSettings& settings) {
  // With `quiet` at 100 ms and the last byte at 340 ms, this turns true at 440 ms, and the caller
  // still reports 340. The first test keeps silence before any new output from counting as
  // settled.
  return session.last_byte() > after && now - session.last_byte() >= settings.quiet;
}

}  // namespace

DeskSample run_desk_round(const std::string& runner, const std::string& scratch,
                          const RoundSettings& settings) {
  DeskSample sample;
  const fs::path menu = lay_out_desk(scratch);
  Launch launch;
  launch.argv = {runner, "menu"};
  launch.env = contender_environment();
  launch.env.push_back("KOYOMI_HOST=terminal");
  launch.env.push_back("KOYOMI_MACHINE=pc98");
  launch.env.push_back("KOYOMI_DRIVE_C=" + menu.parent_path().string());
  launch.cwd = menu.string();

  wait_for_second_phase({});
  std::string error;
  auto session = PtySession::start(launch, error);
  if (!session) return {std::nullopt, std::nullopt, error};
  const std::vector<PtySession*> all = {session.get()};
  const auto started = session->started();
  if (!pump(all, started + settings.patience,
            [&](Clock::time_point now) {
              // An exit ends the wait too, so a runner that dies early does not use up the whole
              // patience; the exited() test after the pump then tells it from a settled screen.
              return session->exited() || settled_after(*session, started, now, settings);
            }) ||
      session->exited()) {
    return {std::nullopt, std::nullopt, "no first screen"};
  }
  sample.first_screen_ms = Milliseconds(session->last_byte() - started).count();

  wait_for_second_phase(all);
  // The watch is set before the key is sent, so the marker cannot arrive unwatched.
  session->watch_for(child_marker);
  session->send("\r");
  const bool returned = pump(all, Clock::now() + settings.patience, [&](Clock::time_point now) {
    return session->exited() ||
           (session->marker_seen() && settled_after(*session, session->marker_at(), now, settings));
  });
  if (returned && !session->exited()) {
    sample.return_ms = Milliseconds(session->last_byte() - session->marker_at()).count();
  } else {
    sample.note = session->marker_seen() ? "the menu did not come back" : "the child did not run";
  }
  // ESC goes out in the failed case as well. The result of this last wait is ignored because the
  // sample is already filled in.
  session->send("\x1b");
  pump(all, Clock::now() + settings.patience, [&](Clock::time_point) { return session->exited(); });
  return sample;
}

}  // namespace bench
