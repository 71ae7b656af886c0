# The web build's program: fernclaw.js, fernclaw.wasm, fernclaw.worker.js
# (the threads) and fernclaw.data (the content and the fonts, preloaded into
# the program's file system at the paths the desktop build reads them from).
# scripts/web copies them with our page (web/index.html) into build/web/.
set(FERNCLAW_WEB_POOL 8 CACHE STRING "Threads made ready before the game starts (web build)")
target_link_options(fernclaw PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456
  # A thread starts only between frames unless a worker is ready for it: the
  # watchdog, the ad network, the analytics writer and the navigation
  # builders (at most four on the web, engine/navigation) need one each.
  -sPTHREAD_POOL_SIZE=${FERNCLAW_WEB_POOL}
  -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=['FS','ccall']
  # SDL's sound calls these from its own JavaScript (listed in a file: the
  # names begin with '$'); the audio context starts on the first tap or key
  # (browsers start sound only after one).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-js-functions.json
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
set_target_properties(fernclaw PROPERTIES SUFFIX ".js")
