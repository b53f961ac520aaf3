# Warnings for our own targets only; system headers stay quiet.
function(zelvora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
