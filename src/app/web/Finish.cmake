# Copies the page around the game into the web build and names the service worker's cache after
# the build's files.
foreach(file index.html manifest.webmanifest)
  configure_file("${SHELL_DIR}/${file}" "${OUT_DIR}/${file}" COPYONLY)
endforeach()
set(digest "")
foreach(file tarvex.js tarvex.wasm tarvex.data index.html)
  file(MD5 "${OUT_DIR}/${file}" sum)
  string(APPEND digest "${sum}")
endforeach()
string(MD5 version "${digest}")
string(SUBSTRING "${version}" 0 12 TARVEX_BUILD)
configure_file("${SHELL_DIR}/sw.js" "${OUT_DIR}/sw.js" @ONLY)
