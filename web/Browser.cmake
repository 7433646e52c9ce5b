# The browser build (emscripten), included by CMakeLists.txt. scripts/web configures it with
# DRESSUP_WEB_DEPS, the folder of the libraries it built from Debian's sources.
set(DRESSUP_WEB_DEPS "" CACHE PATH "the browser build's libraries (include/, lib/), made by scripts/web-deps")
if(NOT EXISTS "${DRESSUP_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "DRESSUP_WEB_DEPS must name the folder scripts/web-deps built; scripts/web sets it")
endif()

# Threads: the store's writer, the picture encoder and decoders and the simulated ad networks
# run on workers as on the desktop (a full-screen PNG encode alone takes longer than a frame),
# so every object is built for shared memory and the page is served cross-origin isolated.
set(BROWSER_FLAGS -pthread -fwasm-exceptions)
# Size before speed: the code is downloaded before the game can start, on a phone's network, and
# the frame's time is spent in the GPU process and in few small loops.
# Exceptions are the WebAssembly instructions, which every browser that has WebGL 2 runs:
# emscripten's older form calls out to JavaScript around every call that might throw.
# Link-time optimisation over the game's own code takes out what no call reaches across its
# files (2.6% of the compressed code); the libraries come optimised from scripts/web-deps.
set(DRESSUP_WEB_OPTIMISE "-Oz -flto" CACHE STRING "the browser build's optimisation flags (compile and link)")
separate_arguments(web_optimise UNIX_COMMAND "${DRESSUP_WEB_OPTIMISE}")
list(APPEND BROWSER_FLAGS ${web_optimise})
add_compile_options(${BROWSER_FLAGS})
add_link_options(${BROWSER_FLAGS})

target_include_directories(dressup_deps SYSTEM INTERFACE
  ${CMAKE_SOURCE_DIR}/web/include ${DRESSUP_WEB_DEPS}/include ${DRESSUP_WEB_DEPS}/include/SDL2
  ${DRESSUP_WEB_DEPS}/include/freetype2)
foreach(lib SDL2_mixer SDL2_ttf freetype SDL2 sqlite3 spng z)
  target_link_libraries(dressup_deps INTERFACE ${DRESSUP_WEB_DEPS}/lib/lib${lib}.a)
endforeach()

# The page around the game: the shell (canvas, title, loading indicator, the message for a
# browser without WebGL), the web app manifest and its icon, made from the game's own pictures.
function(dressup_browser_page target)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  set(out ${CMAKE_BINARY_DIR})
  set(packed ${CMAKE_BINARY_DIR}/packed)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME dressup SUFFIX .js)
  # Memory: what the menu holds (46 MiB measured by bench/web_load.mjs), grown as saves, the
  # gallery and the later pictures need more; a phone's browser may refuse a large reservation
  # up front, and the renderer's resident set was the same with 256 MiB fixed. A growing memory
  # shared with threads makes the JavaScript side check the memory's size at each access, which
  # emscripten warns of: the game's JavaScript is the GL calls of a frame and the page's small
  # helpers. Threads: one worker each for the game's eight (the store's writer, the picture
  # decoder, the picture loader, the capture writer, the sound decoder, the three ad networks),
  # made before the game starts, since a thread started later waits for the page's event loop,
  # which a frame that waits for the thread would never reach.
  target_link_options(${target} PRIVATE
    -sWASM=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=50331648 -sMAXIMUM_MEMORY=1073741824
    -Wno-pthreads-mem-growth
    -sPTHREAD_POOL_SIZE=8 -sPTHREAD_POOL_SIZE_STRICT=0
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -sFULL_ES2=0
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sEXPORTED_RUNTIME_METHODS=FS,ccall
    -sEXIT_RUNTIME=0 -sENVIRONMENT=web,worker
    # SDL's WebAudio output resumes its context at the first gesture with this library function.
    # (From a file: a '$' does not pass through the build tool's quoting.)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json"
    -lidbfs.js
    "--js-library=${CMAKE_SOURCE_DIR}/platform/backends/browser/IdbfsCopy.js"
    "--preload-file=${packed}/assets@/assets"
    "--preload-file=${font}@${font}")
  # The data download holds only what the game reads (web/pack_assets.py), in two parts: the
  # first, linked in, is what the first screens need; the second, dressup-later.data with its
  # loader dressup-later.js, the page fetches after the first frame (app/BrowserLoop.cpp). Both
  # are laid out anew, and the game linked again, whenever an asset changes.
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${DRESSUP_ASSETS_SOURCE}/layouts/*
       ${DRESSUP_ASSETS_SOURCE}/pictures/*.png ${DRESSUP_ASSETS_SOURCE}/sounds/* ${DRESSUP_ASSETS_SOURCE}/ads/*)
  add_custom_command(OUTPUT ${packed}/assets.stamp
    COMMAND python3 ${CMAKE_SOURCE_DIR}/web/pack_assets.py ${DRESSUP_ASSETS_SOURCE} ${packed}
    COMMAND ${CMAKE_COMMAND} -E touch ${packed}/assets.stamp
    DEPENDS ${asset_files} ${CMAKE_SOURCE_DIR}/web/pack_assets.py
    COMMENT "Laying out the assets of the data download" VERBATIM)
  add_custom_command(OUTPUT ${out}/dressup-later.data ${out}/dressup-later.js
    COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${out}/dressup-later.data
            "--preload" "${packed}/later/assets@/assets" "--js-output=${out}/dressup-later.js"
    DEPENDS ${packed}/assets.stamp
    COMMENT "Packing the pictures the page fetches after the first frame" VERBATIM)
  add_custom_target(${target}_assets DEPENDS ${packed}/assets.stamp ${out}/dressup-later.data)
  add_dependencies(${target} ${target}_assets)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${packed}/assets.stamp
               ${CMAKE_SOURCE_DIR}/platform/backends/browser/IdbfsCopy.js)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
            ${out}/
    COMMAND python3 ${CMAKE_SOURCE_DIR}/web/make_icons.py ${DRESSUP_ASSETS_SOURCE} ${out}
    VERBATIM)
endfunction()
