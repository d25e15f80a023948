# corvellan_probe_folder(variable name): makes a fresh folder for a check that
# works on files of its own, below TMPDIR (or /tmp), never in the build tree,
# and sets the variable to it. The check removes it again whatever the outcome.
function(corvellan_probe_folder variable name)
  if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
    set(base "$ENV{TMPDIR}")
  else()
    set(base "/tmp")
  endif()
  string(RANDOM LENGTH 12 suffix)
  set(folder "${base}/corvellan-${name}-${suffix}")
  file(MAKE_DIRECTORY "${folder}")
  set(${variable} "${folder}" PARENT_SCOPE)
endfunction()
