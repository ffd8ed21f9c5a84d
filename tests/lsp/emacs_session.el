;;; emacs_session.el --- zal lsp from Emacs's Eglot, in batch  -*- lexical-binding: t -*-

;; Opens a copy of a script under a scripts/ folder as a user would, so that
;; editors/emacs/zal-script-mode.el picks the mode and starts the server;
;; waits for the diagnostics in Flymake and jumps from a link to its page.
;; Run as
;;   ZAL=path/to/zal SCRIPT=path/to/script.txt emacs --batch -l editors/emacs/zal-script-mode.el -l emacs_session.el
;; and ends Emacs with status 0 when every answer is as expected.

;;; Code:

(require 'flymake)
(require 'xref)

(defun zal-session--wait (what test)
  "Wait up to ten seconds for TEST to give non-nil; fail naming WHAT."
  (let ((deadline (+ (float-time) 10)) result)
    (while (and (not (setq result (funcall test))) (< (float-time) deadline))
      (accept-process-output nil 0.05))
    (or result (error "No %s came" what))))

(defun zal-session--run ()
  (setq zal-script-command (getenv "ZAL"))
  (let* ((folder (file-name-as-directory (expand-file-name "scripts" (make-temp-file "zal-emacs" t))))
         (script (expand-file-name "session.txt" folder)))
    (make-directory folder)
    (copy-file (getenv "SCRIPT") script)
    (find-file script)
    (unless (eq major-mode 'zal-script-mode) (error "The script is in %s" major-mode))
    ;; eglot-ensure connects after the command that visited the file.
    (run-hooks 'post-command-hook)
    (zal-session--wait "server" #'eglot-current-server)
    (flymake-start)
    (let* ((diagnostics (zal-session--wait "diagnostics" #'flymake-diagnostics))
           (unknown (seq-find (lambda (d) (string-match-p "\\[link-unknown\\]" (flymake-diagnostic-text d)))
                              diagnostics)))
      (unless unknown (error "No link-unknown among %S" (mapcar #'flymake-diagnostic-text diagnostics)))
      (unless (string-match-p "did you mean 'shop'" (flymake-diagnostic-text unknown))
        (error "Unexpected message: %s" (flymake-diagnostic-text unknown)))
      (unless (= (line-number-at-pos (flymake-diagnostic-beg unknown)) 2)
        (error "link-unknown on line %d" (line-number-at-pos (flymake-diagnostic-beg unknown)))))
    ;; [goto="START"] on line 9 leads to [page="start"] on line 1.
    (goto-char (point-min))
    (let ((case-fold-search nil)) (search-forward "\"STA"))
    (xref-find-definitions (xref-backend-identifier-at-point (xref-find-backend)))
    (unless (and (equal (buffer-file-name) script) (= (line-number-at-pos) 1))
      (error "The definition went to %s:%d" (buffer-file-name) (line-number-at-pos)))
    (eglot-shutdown (eglot-current-server))
    (delete-directory (file-name-directory (directory-file-name folder)) t)))

(condition-case failure
    (progn (zal-session--run) (kill-emacs 0))
  (error (message "%s" (error-message-string failure)) (kill-emacs 1)))
;;; emacs_session.el ends here
