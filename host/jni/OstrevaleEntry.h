/* The entry points a phone's host calls to run the game: launch, background,
   foreground, one frame, touches and the two keys. Plain C, so the JNI
   exports and any other host can call them; all on the game thread. */
#ifndef OSTREVALE_ENTRY_H
#define OSTREVALE_ENTRY_H

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the game on the calling thread, which becomes the game thread: data
   folder (the data pack), writable folder, the drawable size in pixels.
   1 when the first scene runs; 0 when it could not be built, a size is not
   positive or the game already runs. */
int ostrevale_launch(const char* data_dir, const char* writable_dir, int width, int height);

void ostrevale_background(void);
void ostrevale_foreground(void);

/* Runs one frame of the given length in seconds (the game's frame interval
   when it is not positive). 1 while the game goes on, 0 once it has ended
   (the host then closes) or before a launch. */
int ostrevale_frame(double seconds);

/* Touches in window pixels, origin at the top left, y down. */
void ostrevale_touch_down(int id, float x, float y);
void ostrevale_touch_move(int id, float x, float y);
void ostrevale_touch_up(int id, float x, float y);

void ostrevale_key_back(void);
void ostrevale_key_menu(void);

/* Ends the game and frees it, as when the activity is destroyed. */
void ostrevale_end(void);

#ifdef __cplusplus
}

namespace engine {
class Backend;
}

namespace host::jni {
/* The backend that shows the frames (a phone's GL surface), set before the
   launch and kept alive until the end; without one the game runs headless. */
void useBackend(engine::Backend* backend);
}  // namespace host::jni
#endif

#endif
